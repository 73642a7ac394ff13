// The settings the start-up applies and the Edit and View menus that change them.
#include "support/app_fixture.h"
#include "support/qt_test_group/qt_test_group.h"

#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace velmora::test {

// Settings are tested in both directions: a value stored before app.start() must show in the
// window, and a menu entry triggered afterwards must change the window and the stored value
// together. Dialog answers are queued before the entry that asks for them. Each test makes its own
// AppFixture, so a stored value reaches no other test.
class SettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void trackPath_data();
    void trackPath();
    void listView_data();
    void listView();
    void flatToolbar();
    void flatToolbarStored();
    void defaultTrackPath_data();
    void defaultTrackPath();
    void trackEditorPath();
    void runGp2Button();
    void cancelledDialogsChangeNothing();
    void home_data();
    void home();
};

namespace {

// Actions without a widget give null and separators give another widget class. The cast turns both
// into null, so only real buttons are collected.
QList<QToolButton*> toolButtons(QToolBar* toolbar)
{
    QList<QToolButton*> buttons;
    for (QAction* action : toolbar->actions()) {
        if (auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(action)))
            buttons << button;
    }
    return buttons;
}

bool allFlat(QToolBar* toolbar, bool flat)
{
    const QList<QToolButton*> buttons = toolButtons(toolbar);
    // all_of is true for an empty list, so without the first check a toolbar with no buttons would
    // count as flat and as not flat at once.
    return !buttons.isEmpty()
        && std::all_of(buttons.begin(), buttons.end(), [flat](QToolButton* b) { return b->autoRaise() == flat; });
}

bool checked(app::MainWindow& window, track::FileView view)
{
    return window.menuEntry(app::MainWindow::viewEntry(view))->isChecked();
}

// A directory for the track path: "files" holds a track, "empty" nothing, "hidden" only a dot-file.
QString trackDirectory(const AppFixture& app, const QString& kind)
{
    // The trailing slash matters, because the tests compare this path directly with currentDir.
    // Another kind, such as "gone", creates nothing, and the returned path then names no
    // directory.
    QString dir = app.scratch(QStringLiteral("tracks-") + kind) + QLatin1Char('/');
    if (kind == QLatin1String("files"))
        writeFileBytes(dir + QStringLiteral("f1ct01.dat"), "track");
    else if (kind == QLatin1String("hidden"))
        writeFileBytes(dir + QStringLiteral(".f1ct01.dat"), "track");
    else if (kind == QLatin1String("empty"))
        QDir().mkpath(dir);
    return dir;
}

} // namespace

// Only a directory with a visible file is used. An empty one, one with just a dot-file and a
// missing one all fall back to the home directory.
void SettingsTest::trackPath_data()
{
    QTest::addColumn<QString>("kind"); // "" = no TrackPath stored
    QTest::addColumn<bool>("used");
    QTest::newRow("not set") << "" << false;
    QTest::newRow("holds a file") << "files" << true;
    QTest::newRow("empty directory") << "empty" << false;
    QTest::newRow("only a hidden file") << "hidden" << false;
    QTest::newRow("gone") << "gone" << false;
}

void SettingsTest::trackPath()
{
    QFETCH(QString, kind);
    QFETCH(bool, used);
    AppFixture app;
    const QString stored = kind.isEmpty() ? QString() : trackDirectory(app, kind);
    if (!stored.isEmpty())
        app.storeSetting(QStringLiteral("TrackPath"), stored);
    app::MainWindow& window = app.start();
    // Every listing leaves CurrentDir ending in "/".
    QCOMPARE(window.state().currentDir, used ? stored : QDir::homePath() + QLatin1Char('/'));
    QCOMPARE(app.setting(QStringLiteral("TrackPath")), stored); // an unusable value stays as it was
}

// The stored number is the FileView value itself: 3 for list, 4 for details, 5 for large icons. 9
// matches none of them, so the window stays on 3 and one error is shown.
void SettingsTest::listView_data()
{
    QTest::addColumn<int>("stored"); // 0 = not set
    QTest::addColumn<int>("checkedEntry");
    QTest::addColumn<bool>("fails");
    QTest::newRow("not set") << 0 << 3 << false;
    QTest::newRow("list") << 3 << 3 << false;
    QTest::newRow("details") << 4 << 4 << false;
    QTest::newRow("large icons") << 5 << 5 << false;
    QTest::newRow("no such button") << 9 << 3 << true;
}

void SettingsTest::listView()
{
    QFETCH(int, stored);
    QFETCH(int, checkedEntry);
    QFETCH(bool, fails);
    AppFixture app;
    if (stored != 0)
        app.storeSetting(QStringLiteral("ToolBar"), stored);
    app::MainWindow& window = app.start();
    // Going through all three views proves that the expected entry is checked and also that the
    // other two are not.
    for (track::FileView view : { track::FileView::List, track::FileView::Details, track::FileView::LargeIcons })
        QCOMPARE(checked(window, view), static_cast<int>(view) == checkedEntry);
    QCOMPARE(static_cast<int>(window.state().fileListView), checkedEntry);
    QCOMPARE(errorBoxes(app.messages).size(), fails ? 1 : 0);
    if (fails) {
        QVERIFY(errorBoxes(app.messages).first().endsWith(QStringLiteral("Error Source: GetRegValue()")));
        QCOMPARE(app.setting(QStringLiteral("RunGp2")), QString()); // later settings not applied
    }
}

// Triggers the entry twice and checks each time that the check mark, the buttons and the stored
// text agree. The setting is kept as the words True and False.
void SettingsTest::flatToolbar()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    QAction* entry = window.menuEntry(app::MenuEntry::FlatToolbar);
    QVERIFY(allFlat(window.toolbar(), false));

    entry->trigger();
    QVERIFY(entry->isChecked());
    QVERIFY(allFlat(window.toolbar(), true));
    QCOMPARE(app.setting(QStringLiteral("FlatToolbar")), QStringLiteral("True"));

    entry->trigger();
    QVERIFY(!entry->isChecked());
    QVERIFY(allFlat(window.toolbar(), false));
    QCOMPARE(app.setting(QStringLiteral("FlatToolbar")), QStringLiteral("False"));
}

void SettingsTest::flatToolbarStored()
{
    AppFixture app;
    app.storeSetting(QStringLiteral("FlatToolbar"), QStringLiteral("True"));
    app::MainWindow& window = app.start();
    QVERIFY(window.menuEntry(app::MenuEntry::FlatToolbar)->isChecked());
    QVERIFY(allFlat(window.toolbar(), true));
    // Read back to show that applying the setting at the start did not toggle it or store the
    // opposite.
    QCOMPARE(app.setting(QStringLiteral("FlatToolbar")), QStringLiteral("True"));
}

// A chosen folder is stored with a slash added, so /data/tracks becomes /data/tracks/. The root
// already ends in one and must not turn into two.
void SettingsTest::defaultTrackPath_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("stored");
    QTest::newRow("folder") << "/data/tracks"
                            << "/data/tracks/";
    QTest::newRow("root") << "/"
                          << "/";
}

void SettingsTest::defaultTrackPath()
{
    QFETCH(QString, chosen);
    QFETCH(QString, stored);
    AppFixture app;
    app::MainWindow& window = app.start();
    app.dialogs.folderTitles.clear(); // the start-up asked for the game directory
    app.dialogs.folderAnswers << chosen;
    window.menuEntry(app::MenuEntry::TrackPath)->trigger();
    QCOMPARE(app.dialogs.folderTitles, QStringList { QStringLiteral("Select Track Directory") });
    QCOMPARE(app.setting(QStringLiteral("TrackPath")), stored);
    // The choice takes effect at once, without a restart. The test creates no /data/tracks, so the
    // chosen path is taken without the look for files that the start makes.
    QCOMPARE(window.state().currentDir, stored);
}

void SettingsTest::trackEditorPath()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    app.dialogs.openAnswers << QStringLiteral("/opt/te/TrackEdit.exe");
    window.menuEntry(app::MenuEntry::TrackEditorPath)->trigger();
    QCOMPARE(app.dialogs.requests.size(), 1);
    QCOMPARE(app.dialogs.requests.first().title, QStringLiteral("Select Gp2 Track Editor"));
    // The expected list is made by the same conversion from pairs of label and pattern. This
    // checks which filters are asked for, not how they are converted.
    QCOMPARE(app.dialogs.requests.first().filters,
        harnix::FileTools::filterToQtFilters(QStringLiteral("Gp2 Track Editor (*.exe)|*.exe|")));
    QCOMPARE(app.setting(QStringLiteral("TrackEdit")), QStringLiteral("/opt/te/TrackEdit.exe"));
    QAction* editTrack = window.menuEntry(app::MenuEntry::EditTrack);
    // The Edit Track action carries the program's path as its data, and the gate's Setting
    // condition for it holds once a path is set. cancelledDialogsChangeNothing() checks the
    // opposite case.
    QCOMPARE(editTrack->data().toString(), QStringLiteral("/opt/te/TrackEdit.exe"));
    QVERIFY(window.gate().allows(editTrack, app::CommandGate::Setting));
}

void SettingsTest::runGp2Button()
{
    AppFixture app;
    const QString gp2 = app.scratch(QStringLiteral("gp2"));
    writeFileBytes(gp2 + QStringLiteral("/gp2.exe"), "exe");
    // The game folder and its gp2.exe are set up before the start, so that the start can take
    // Gp2Path and the dialog can open there.
    app.storeSetting(QStringLiteral("Gp2Path"), gp2);
    app::MainWindow& window = app.start();
    app.dialogs.openAnswers << gp2 + QStringLiteral("/gp2lap.exe");
    window.menuEntry(app::MenuEntry::RunGp2Program)->trigger();
    const harnix::FileDialogRequest& request = app.dialogs.requests.first();
    QCOMPARE(request.title, QStringLiteral("Select Application"));
    QCOMPARE(request.initialDir, gp2);
    QCOMPARE(request.filters,
        harnix::FileTools::filterToQtFilters(QStringLiteral("All Application Files (*.exe)|*.exe|Gp2 "
                                                            "(gp2.exe)|gp2.exe|Gp2Lap (gp2lap.exe)|gp2lap.exe|")));
    // The chosen program must arrive in three places: the stored setting, the window's state and
    // the tooltip of the toolbar button. A change that updates only one of them fails here.
    QCOMPARE(app.setting(QStringLiteral("RunGp2")), gp2 + QStringLiteral("/gp2lap.exe"));
    QCOMPARE(window.state().runGp2Path, gp2 + QStringLiteral("/gp2lap.exe"));
    QCOMPARE(window.toolbarPosition(18)->toolTip(), gp2 + QStringLiteral("/gp2lap.exe"));
}

// No answers are queued, so each of the three dialogs ends as if cancelled. Nothing may be stored
// and no message may appear.
void SettingsTest::cancelledDialogsChangeNothing()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    // Read after the start, because the start may already have stored a value of its own. The test
    // asks only that cancelling leaves it alone.
    const QString runGp2 = app.setting(QStringLiteral("RunGp2"));
    for (app::MenuEntry entry :
        { app::MenuEntry::TrackPath, app::MenuEntry::TrackEditorPath, app::MenuEntry::RunGp2Program })
        window.menuEntry(entry)->trigger();
    QCOMPARE(app.setting(QStringLiteral("TrackPath")), QString());
    QCOMPARE(app.setting(QStringLiteral("TrackEdit")), QString());
    QCOMPARE(app.setting(QStringLiteral("RunGp2")), runGp2);
    QVERIFY(!window.gate().allows(window.menuEntry(app::MenuEntry::EditTrack), app::CommandGate::Setting));
    QVERIFY(app.messages.shown.isEmpty());
}

// A smaller set than in trackPath_data(): no path, a usable one and an empty directory.
void SettingsTest::home_data()
{
    QTest::addColumn<QString>("kind"); // "" = no TrackPath
    QTest::addColumn<bool>("goes");
    QTest::newRow("not set") << "" << false;
    QTest::newRow("holds a file") << "files" << true;
    QTest::newRow("empty") << "empty" << false;
}

void SettingsTest::home()
{
    QFETCH(QString, kind);
    QFETCH(bool, goes);
    AppFixture app;
    app::MainWindow& window = app.start();
    const QString stored = kind.isEmpty() ? QString() : trackDirectory(app, kind);
    // Stored after the start, so only Home can have taken it.
    if (!stored.isEmpty())
        app.storeSetting(QStringLiteral("TrackPath"), stored);
    // Home reads TrackPath when it is clicked, not the value known at the start. In the rows that
    // do not go there the window stays at the home directory, so an empty track directory must not
    // become current.
    window.toolbarButton(app::ToolbarButton::Home)->trigger();
    QCOMPARE(window.state().currentDir, goes ? stored : QDir::homePath() + QLatin1Char('/'));
}

} // namespace velmora::test

// As in the other test source, the .moc include must follow the class, because its Q_OBJECT
// declaration is in a .cpp file.
VELMORA_QTEST_MAIN(velmora::test::SettingsTest)
#include "settings_test.moc"
