// Where File > Open and Save As start: the folder of the season last chosen in them, else the
// documents folder, else home; never the folder the program was started from.
#include "support/app_fixture.h"
#include "support/qt_test_group/qt_test_group.h"

#include "app/season_folder.h"

#include <QTest>

namespace velmora::test {

class SeasonFolderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openAndSaveAsStartInTheLastSeasonFolder();
    void withoutOneTheDocumentsFolderElseHome();
};

namespace {

// The folder the last file dialog started in.
QString lastStart(const AppFixture& app)
{
    return app.dialogs.requests.isEmpty() ? QStringLiteral("(no dialog)") : app.dialogs.requests.last().initialDir;
}

// HOME, the documents folder and the working directory of one test, all apart from each other.
struct Places {
    QTemporaryDir home;
    QTemporaryDir started; // the process's working directory
    ScopedEnv homeEnv { "HOME", home.path() };
    ScopedEnv userDirsEnv { "XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")) };
    QString oldCurrent = QDir::currentPath();

    Places() { QDir::setCurrent(started.path()); }
    ~Places() { QDir::setCurrent(oldCurrent); }
    QString documents() const { return home.filePath(QStringLiteral("Documents")); }
};

} // namespace

void SeasonFolderTest::openAndSaveAsStartInTheLastSeasonFolder()
{
    Places places;
    QVERIFY(QDir().mkpath(places.documents()));
    AppFixture app;
    app::MainWindow& window = app.start();
    const QString first = app.scratch(QStringLiteral("seasons/a/one.vls"));
    const QString second = app.scratch(QStringLiteral("seasons/b/two.vls"));
    writeFileBytes(first, kOneSlotSeason);

    // First the documents folder; a cancelled dialog remembers nothing.
    window.menuEntry(app::MenuEntry::Open)->trigger();
    QCOMPARE(lastStart(app), places.documents());
    QCOMPARE(app.setting(QStringLiteral("SeasonDir")), QString());

    struct Step {
        app::MenuEntry command;
        QString answer;
        QString startsIn;
    };
    const Step steps[] = {
        { app::MenuEntry::Open, first, places.documents() },
        { app::MenuEntry::SaveAs, second, QFileInfo(first).absolutePath() },
        { app::MenuEntry::Open, QString(), QFileInfo(second).absolutePath() },
        { app::MenuEntry::SaveAs, QString(), QFileInfo(second).absolutePath() },
    };
    for (const Step& step : steps) {
        if (step.command == app::MenuEntry::Open)
            app.dialogs.openAnswers << step.answer;
        else
            app.dialogs.saveAnswers << step.answer;
        window.menuEntry(step.command)->trigger();
        QCOMPARE(lastStart(app), step.startsIn);
    }
    QCOMPARE(app.setting(QStringLiteral("SeasonDir")), QFileInfo(second).absolutePath());
    QCOMPARE(window.state().document.documentPath(), second);
    QVERIFY(app.messages.shown.isEmpty());

    // The next run starts there too; once the folder is gone, in the documents folder again.
    app::MainWindow& next = app.start();
    next.menuEntry(app::MenuEntry::Open)->trigger();
    QCOMPARE(lastStart(app), QFileInfo(second).absolutePath());
    QVERIFY(QDir(QFileInfo(second).absolutePath()).removeRecursively());
    next.menuEntry(app::MenuEntry::SaveAs)->trigger();
    QCOMPARE(lastStart(app), places.documents());
    for (const harnix::FileDialogRequest& request : app.dialogs.requests)
        QVERIFY(request.initialDir != places.started.path());
}

void SeasonFolderTest::withoutOneTheDocumentsFolderElseHome()
{
    Places places;
    AppFixture app;
    QCOMPARE(app::seasonDialogFolder(app.registry()), places.home.path());
    QVERIFY(QDir().mkpath(places.documents()));
    QCOMPARE(app::seasonDialogFolder(app.registry()), places.documents());
    // A remembered folder that is gone counts as none.
    app.storeSetting(QStringLiteral("SeasonDir"), places.home.filePath(QStringLiteral("gone")));
    QCOMPARE(app::seasonDialogFolder(app.registry()), places.documents());
    app::rememberSeasonFolder(app.registry(), places.home.filePath(QStringLiteral("x.vls")));
    QCOMPARE(app.setting(QStringLiteral("SeasonDir")), places.home.path());
    QCOMPARE(app::seasonDialogFolder(app.registry()), places.home.path());
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::SeasonFolderTest)
#include "season_folder_test.moc"
