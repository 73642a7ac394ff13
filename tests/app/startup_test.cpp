// The load sequence: first run on a clean store, the usage counter, the association, the game
// directory, the track editor and the command line.

#include "harnix/program_dir.h"
#include "support/app_fixture.h"
#include "support/qt_test_group/qt_test_group.h"
#include "support/window_title.h"

#include "app/file_association.h"
#include "app/startup.h"
#include "game/ui/misc_settings_page.h"
#include "sample/sample_installation.h"
#include "season/profile.h"
#include "season/ui/season_tree.h"
#include "season/ui/season_tree_commands.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

namespace velmora::test {

class StartupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanStart();
    void emptySeasonHint();
    void programFolderIsNeverWritten();
    void lapStoreOfTheProgramFolderIsAdopted();
    void desktopAssociation();
    void usageCounter_data();
    void usageCounter();
    void gameDirectory_data();
    void gameDirectory();
    void storedRunGp2IsKept();
    void trackEditor_data();
    void trackEditor();
    void commandLine_data();
    void commandLine();
    void missingCommandFileReported();
    void commandFileThatIsNoSeasonRefused_data();
    void commandFileThatIsNoSeasonRefused();
};

namespace {

// The name of the running test program, which is what the association has to contain here.
QString executable()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString readText(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty string, so the contains() checks that follow
    // fail normally.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

void StartupTest::cleanStart()
{
    QTemporaryDir home;
    const ScopedEnv homeEnv("HOME", home.path());
    AppFixture app;
    app::MainWindow& window = app.start();
    const QString dir = app.programDir().path();

    QCOMPARE(app.setting(QStringLiteral("Path")), dir);
    // The usage counter and the file association wait until the window has been painted.
    QCOMPARE(app.setting(QStringLiteral("Nr")), QString());
    QCOMPARE(app.classesRoot(QStringLiteral("Velmora")), QString());
    QTRY_COMPARE(app.setting(QStringLiteral("Nr")), QStringLiteral("1"));
    QTRY_COMPARE(app.classesRoot(QStringLiteral("Velmora")), QStringLiteral("Gp2 Velmora File"));
    QCOMPARE(app.classesRoot(QStringLiteral(".vls")), QStringLiteral("Velmora"));
    // The association runs the executable, wherever the shipped files lie.
    const QString exeDir = QCoreApplication::applicationDirPath();
    QCOMPARE(app.classesRoot(QStringLiteral("Velmora\\Shell\\Open\\Command")),
        QLatin1Char('"') + exeDir + QLatin1Char('/') + executable() + QStringLiteral("\" %1"));
    QCOMPARE(app.classesRoot(QStringLiteral("Velmora\\DefaultIcon")), exeDir + QLatin1Char('/') + executable() + ",1");

    // No recent files: nothing written, nothing shown.
    QVERIFY(app.registry().GetAllValues(harnix::HKEY_CURRENT_USER, app::recentFilesKey()).isInteger());
    QVERIFY(!window.menuEntry(app::MenuEntry::RecentSeparator)->isVisible());
    for (int i = 1; i <= 3; ++i)
        QVERIFY(!window.menuEntry(app::MainWindow::recentEntry(i))->isVisible());

    QCOMPARE(shownTitle(window), QStringLiteral("Gp2 Velmora v1.6"));
    QVERIFY(app.messages.shown.isEmpty());
    QVERIFY(!window.state().startingUp);
    QCOMPARE(window.pageTabs()->currentIndex(), 0);
    // No track folder yet: the user's home, not the program's folder (as the file manager listed it).
    QCOMPARE(window.state().currentDir, home.path() + QLatin1Char('/'));

    // No game directory: "Run Gp2" falls back to a bare Gp2.exe and the game commands are off.
    QCOMPARE(app.setting(QStringLiteral("RunGp2")), QStringLiteral("/Gp2.exe"));
    QCOMPARE(window.toolbarPosition(18)->toolTip(), QStringLiteral("/Gp2.exe"));
    QCOMPARE(window.statusPanel(3)->text(), QStringLiteral("Gp2 Directory:"));
    for (app::ToolbarButton button :
        { app::ToolbarButton::Import, app::ToolbarButton::Export, app::ToolbarButton::JamCheck }) {
        QVERIFY2(!window.gate().allows(window.toolbarButton(button), app::CommandGate::Game),
            qPrintable(window.toolbarButton(button)->objectName()));
    }
    for (app::MenuEntry entry : { app::MenuEntry::ImportData, app::MenuEntry::ExportData, app::MenuEntry::PopupJamCheck,
             app::MenuEntry::JamCheck })
        QVERIFY2(!window.gate().allows(window.menuEntry(entry), app::CommandGate::Game),
            qPrintable(window.menuEntry(entry)->objectName()));
    QVERIFY(!window.toolbarButton(app::ToolbarButton::Up)->isEnabled());
    QVERIFY(!window.toolbarButton(app::ToolbarButton::Down)->isEnabled());

    // The empty slot tree.
    season::ui::SeasonTree* tree = window.seasonTree();
    QCOMPARE(tree->nodeCount(), 17);
    QCOMPARE(season::ui::SeasonTree::key(tree->root()), QStringLiteral("r"));
    QCOMPARE(tree->root()->text(0), QStringLiteral("Gp2 Track's"));
    QCOMPARE(tree->node(QStringLiteral("t11"))->text(0), QStringLiteral("Track 1"));
    QCOMPARE(tree->node(QStringLiteral("t26"))->text(0), QStringLiteral("Track 16"));

    // A fresh working copy of the template in this copy's own folder below the data folder's
    // File, and the Bat directory.
    const QString workingCopy = window.state().document.workingCopy();
    QVERIFY(workingCopy.startsWith(window.state().runFolder.path() + QStringLiteral("/velm")));
    QVERIFY(workingCopy.startsWith(harnix::dataDirectory() + QStringLiteral("/File/run-")));
    QVERIFY(QFileInfo::exists(workingCopy));
    QVERIFY(QFileInfo(harnix::dataDirectory() + QStringLiteral("/Bat")).isDir());
    QCOMPARE(window.miscSettingsPage()->aidsString(), QStringLiteral("11111110111111011111101001110100001"));
}

// An empty season says how tracks get into it, below the slots, until one holds a track.
void StartupTest::emptySeasonHint()
{
    AppFixture app;
    sample::SampleInstallationOptions options;
    options.sampleTracks = 1;
    const QString track = writeSampleInstallation(app.scratch(QStringLiteral("game")), options).tracks.first();
    app::MainWindow& window = app.start();
    season::ui::SeasonTree* tree = window.seasonTree();
    QLabel* hint = tree->emptySeasonLabel();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const auto shownBelowTheSlots = [&] {
        QTreeWidgetItem* last = tree->slotNode(16);
        return hint->isVisible() && hint->geometry().top() > tree->visualItemRect(last).bottom()
            && hint->parentWidget() == tree->viewport();
    };
    QCOMPARE(hint->objectName(), QStringLiteral("lblEmptySeason"));
    QCOMPARE(
        hint->text(), QStringLiteral("Drag tracks from the File Manager onto the slots, or double-click one there."));
    QTRY_VERIFY(shownBelowTheSlots());

    // A track double-clicked in the file manager fills slot 1: the hint goes.
    window.treeCommands()->openTrack(track);
    QVERIFY(tree->node(QStringLiteral("t11-Track")) != nullptr);
    QVERIFY(!hint->isVisible());

    // Deleted from its slot again, the season is empty once more.
    showSlot(window, 1);
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Delete);
    QCOMPARE(tree->slotNode(1)->text(0), QStringLiteral("Track 1"));
    QTRY_VERIFY(shownBelowTheSlots());

    // A season with a track in a later slot has no hint either.
    const QString season = app.scratch(QStringLiteral("one.vls"));
    writeFileBytes(season,
        "[Track 1]\r\nTPath=\r\n[Track 9]\r\nTPath=" + QFile::encodeName(track)
            + "\r\nName=Nine\r\n[Misc]\r\nYear=2001\r\n");
    window.ShowFiles(season);
    QCOMPARE(tree->slotNode(9)->text(0), QStringLiteral("9. Nine"));
    QVERIFY(!hint->isVisible());
}

void StartupTest::desktopAssociation()
{
    AppFixture app;
    app.start();
    // The association comes after the window's first paint.
    const QString mimeFile = app.dataHome() + QStringLiteral("/mime/packages/") + app::mimePackageName();
    QTRY_VERIFY(QFileInfo::exists(mimeFile));
    const QString mime = readText(mimeFile);
    QVERIFY(mime.contains(QStringLiteral("<glob pattern=\"*.vls\"/>")));
    QVERIFY(mime.contains(app::seasonMimeType()));
    const QString desktop = readText(app.dataHome() + QStringLiteral("/applications/") + app::desktopEntryName());
    QVERIFY(desktop.contains(QStringLiteral("MimeType=") + app::seasonMimeType() + QLatin1Char(';')));
    QVERIFY(desktop.contains(QStringLiteral("Exec=\"") + QCoreApplication::applicationDirPath() + QLatin1Char('/')
        + executable() + QStringLiteral("\" %f")));
}

void StartupTest::usageCounter_data()
{
    QTest::addColumn<QString>("stored"); // "-" = missing
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("fails");
    QTest::newRow("missing") << "-"
                             << "1" << false;
    QTest::newRow("counted") << "41"
                             << "42" << false;
    // Blanks around the number are ignored when it is read and are not written back: " 7 " becomes
    // "8".
    QTest::newRow("blanks") << " 7 "
                            << "8" << false;
    // Text that is no number must be left in the store as it is, not replaced by a new count.
    QTest::newRow("not a number") << "many"
                                  << "many" << true;
}

void StartupTest::usageCounter()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    QFETCH(bool, fails);
    AppFixture app;
    // "-" marks the row without a stored value, so that start-up finds no counter at all and
    // begins with 1.
    if (stored != QLatin1String("-"))
        app.storeSetting(QStringLiteral("Nr"), stored);
    app.start();
    // The new count is written after the first paint, so it needs a wait. In the failing row
    // stored and expected are equal, the wait ends at once, and the error must already have been
    // shown.
    QTRY_COMPARE(app.setting(QStringLiteral("Nr")), expected);
    const QStringList errors = errorBoxes(app.messages);
    if (!fails) {
        QVERIFY(errors.isEmpty());
        return;
    }
    // Compares the full list, so a second error box would fail too.
    QCOMPARE(errors,
        QStringList { QStringLiteral("Error Nr: 13\nError Desctiption: Type mismatch\n"
                                     "Error Source: GetRegValue()") });
    // The settings after the failing one are not applied; the load sequence still ends.
    QCOMPARE(app.setting(QStringLiteral("RunGp2")), QString());
    // The association is skipped as well, although it normally follows the first paint.
    QCOMPARE(app.classesRoot(QStringLiteral(".vls")), QString());
    // The season document does not depend on the settings, so its working copy must exist even
    // after the error.
    QVERIFY(QFileInfo::exists(app.window->state().document.workingCopy()));
}

void StartupTest::gameDirectory_data()
{
    QTest::addColumn<QString>("exeName"); // "" = no game file
    QTest::addColumn<bool>("known");
    QTest::newRow("lower case") << "gp2.exe" << true;
    // File names can differ in case on the file system, so the search for gp2.exe must not depend
    // on it.
    QTest::newRow("upper case") << "GP2.EXE" << true;
    QTest::newRow("no gp2.exe") << "" << false;
}

void StartupTest::gameDirectory()
{
    QFETCH(QString, exeName);
    QFETCH(bool, known);
    AppFixture app;
    const QString gp2 = app.scratch(QStringLiteral("GP2"));
    QDir().mkpath(gp2);
    if (!exeName.isEmpty())
        writeFileBytes(gp2 + QLatin1Char('/') + exeName, QByteArray(16, 'x'));
    app.storeSetting(QStringLiteral("Gp2Path"), gp2);
    app::MainWindow& window = app.start();

    QCOMPARE(window.state().gp2Dir, known ? gp2 : QString());
    QCOMPARE(window.statusPanel(3)->text(),
        known ? QStringLiteral("Gp2 Directory: ") + gp2 : QStringLiteral("Gp2 Directory:"));
    QCOMPARE(window.gate().allows(window.menuEntry(app::MenuEntry::ExportData), app::CommandGate::Game), known);
    QCOMPARE(window.gate().allows(window.toolbarButton(app::ToolbarButton::JamCheck), app::CommandGate::Game), known);
    // The default "Run Gp2" program is the game's own file, in the case the directory holds it.
    const QString runGp2 = known ? gp2 + QLatin1Char('/') + exeName : QStringLiteral("/Gp2.exe");
    QCOMPARE(app.setting(QStringLiteral("RunGp2")), runGp2);
    QCOMPARE(window.toolbarPosition(18)->toolTip(), runGp2);
    QCOMPARE(app.setting(QStringLiteral("Gp2Path")), gp2); // never rewritten by the start-up
}

void StartupTest::storedRunGp2IsKept()
{
    AppFixture app;
    app.storeSetting(QStringLiteral("RunGp2"), QStringLiteral("/games/gp2/gp2lap.exe"));
    app::MainWindow& window = app.start();
    QCOMPARE(window.state().runGp2Path, QStringLiteral("/games/gp2/gp2lap.exe"));
    QCOMPARE(window.toolbarButton(app::ToolbarButton::Gp2)->toolTip(), QStringLiteral("/games/gp2/gp2lap.exe"));
    QCOMPARE(app.setting(QStringLiteral("RunGp2")), QStringLiteral("/games/gp2/gp2lap.exe"));
}

void StartupTest::trackEditor_data()
{
    QTest::addColumn<QString>("trackEdit");
    QTest::addColumn<QString>("datType");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("tag");
    QTest::newRow("editor set") << "/opt/trackedit/te.exe"
                                << "" << true << "/opt/trackedit/te.exe";
    // With no editor set, a suitable type for .dat files is enough to allow the command. The tag
    // stays empty because there is no editor path to carry.
    QTest::newRow("dat association") << ""
                                     << "TrackFileType" << true << "";
    // A type registered for .dat is not enough by itself; this one must leave the command off.
    QTest::newRow("other association") << ""
                                       << "datfile" << false << "";
    QTest::newRow("nothing") << ""
                             << "" << false << "";
}

void StartupTest::trackEditor()
{
    QFETCH(QString, trackEdit);
    QFETCH(QString, datType);
    QFETCH(bool, allowed);
    QFETCH(QString, tag);
    AppFixture app;
    if (!trackEdit.isEmpty())
        app.storeSetting(QStringLiteral("TrackEdit"), trackEdit);
    if (!datType.isEmpty())
        app.registry().SaveValue(
            harnix::HKEY_CLASSES_ROOT, harnix::REG_SZ, QStringLiteral(".dat"), QString(), datType, 0);
    app::MainWindow& window = app.start();
    QAction* editTrack = window.menuEntry(app::MenuEntry::EditTrack);
    QVERIFY(window.popupMenu()->actions().contains(editTrack));
    QCOMPARE(window.gate().allows(editTrack, app::CommandGate::Setting), allowed);
    QCOMPARE(editTrack->data().toString(), tag);
}

void StartupTest::commandLine_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("quoted");
    QTest::addColumn<bool>("opens");
    QTest::newRow("vls") << "My Season.vls" << false << true;
    QTest::newRow("upper case extension") << "My Season.VLS" << false << true;
    // Quotes are not removed from the command line, so the text does not end in .vls and nothing
    // is opened.
    QTest::newRow("in quotes") << "My Season.vls" << true << false;
    QTest::newRow("other type") << "My Season.ini" << false << false;
}

void StartupTest::commandLine()
{
    QFETCH(QString, fileName);
    QFETCH(bool, quoted);
    QFETCH(bool, opens);
    AppFixture app;
    const QString season = app.scratch(fileName);
    writeFileBytes(season, "[Track 1]\r\nName=Monza\r\n[Misc]\r\nYear=2001\r\n");
    const QString commandLine = quoted ? QLatin1Char('"') + season + QLatin1Char('"') : season;
    app::MainWindow& window = app.start(commandLine);
    const season::SeasonDocument& document = window.state().document;

    QVERIFY(app.messages.shown.isEmpty());
    QCOMPARE(document.documentPath(), opens ? season : QString());
    QCOMPARE(shownTitle(window),
        opens ? QStringLiteral("Gp2 Velmora v1.6 [") + fileName + "]" : QStringLiteral("Gp2 Velmora v1.6"));
    QCOMPARE(app.recent(0), opens ? season : QString());
    QCOMPARE(window.menuEntry(app::MenuEntry::Recent1)->isVisible(), opens);
    QCOMPARE(window.miscSettingsPage()->settings().year, opens ? 2001 : 1994);
    QCOMPARE(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), document.workingCopy()),
        opens ? QStringLiteral("Monza") : QString());
}

void StartupTest::missingCommandFileReported()
{
    AppFixture app;
    const QString season = app.scratch(QStringLiteral("gone.vls"));
    app::MainWindow& window = app.start(season);
    const QStringList errors = errorBoxes(app.messages);
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.first().endsWith(QStringLiteral("Error Source: OpenCommandFile()")));
    QCOMPARE(shownTitle(window), QStringLiteral("Gp2 Velmora v1.6"));
    // The program goes on with a new untitled season rather than with no working copy at all.
    QVERIFY(window.state().document.isUntitled());
    QVERIFY(QFileInfo::exists(window.state().document.workingCopy()));
    QVERIFY(!QFileInfo::exists(season));
}

// A file named on the command line that holds no season is refused as File > Open refuses it; the
// program starts with a new untitled season, so that Save cannot write over the file.
void StartupTest::commandFileThatIsNoSeasonRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QByteArray damaged(3000, '\0');
    for (int i = 0; i < damaged.size(); ++i)
        damaged[i] = static_cast<char>((i * 37 + 11) % 251);
    QTest::newRow("3000 damaged bytes") << damaged;
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("mark past byte 20") << QByteArray("; a season file\r\n\r\n[Track 1]\r\nName=Monza\r\n");
    // A foreign season is converted only by File > Open; named on the command line it is no season.
    QTest::newRow("foreign season's size") << QByteArray(14336, ' ');
}

void StartupTest::commandFileThatIsNoSeasonRefused()
{
    QFETCH(QByteArray, content);
    AppFixture app;
    const QString file = app.scratch(QStringLiteral("damaged.vls"));
    writeFileBytes(file, content);
    app::MainWindow& window = app.start(file);
    const season::SeasonDocument& document = window.state().document;

    QCOMPARE(app.messages.shown.size(), 1);
    const RecordingMessages::Shown refusal = app.messages.shown.first();
    QCOMPARE(refusal.text, QStringLiteral("This file is not supported by Gp2 Velmora.\n") + file);
    QCOMPARE(refusal.icon, harnix::Messages::Icon::Information);
    QCOMPARE(refusal.title, QStringLiteral("Gp2 Velmora"));
    QVERIFY(document.isUntitled());
    QCOMPARE(shownTitle(window), QStringLiteral("Gp2 Velmora v1.6"));
    QCOMPARE(app.recent(0), QString());
    QVERIFY(readFileBytes(document.workingCopy()).startsWith("[Track 1]"));

    // Save asks for a name (here: cancelled) and leaves the file as it was.
    const qsizetype asked = app.dialogs.requests.size();
    window.menuEntry(app::MenuEntry::Save)->trigger();
    QCOMPARE(app.dialogs.requests.size(), asked + 1);
    QCOMPARE(app.dialogs.requests.last().defaultSuffix, QStringLiteral("vls")); // the save dialog
    QCOMPARE(readFileBytes(file), content);

    // The very message File > Open gives for the same file.
    app.dialogs.openAnswers << file;
    window.menuEntry(app::MenuEntry::Open)->trigger();
    if (content.size() != 14336) {
        QCOMPARE(app.messages.shown.size(), 2);
        QCOMPARE(app.messages.shown.last().text, refusal.text);
    }
}

// The program folder may be read-only (an installed package): a run, a season saved and a lap
// time stored leave it exactly as it was. (Root ignores permissions, so this compares contents.)
void StartupTest::programFolderIsNeverWritten()
{
    AppFixture app;
    const auto snapshot = [&] {
        QStringList entries;
        QDirIterator it(app.programDir().path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext())
            entries << it.next();
        entries.sort();
        return entries;
    };
    const QStringList before = snapshot();
    app::MainWindow& window = app.start();
    window.state().lapTime.SaveNew(window.state().lapTimeFile, QStringLiteral("1:20.000;;Race;A;T;Spa"));
    window.menuEntry(app::MenuEntry::Exit)->trigger();
    QCOMPARE(snapshot(), before);
    QVERIFY(window.state().lapTimeFile.startsWith(harnix::dataDirectory() + QLatin1Char('/')));
}

void StartupTest::lapStoreOfTheProgramFolderIsAdopted()
{
    QTemporaryDir program;
    QTemporaryDir data;
    writeFileBytes(program.filePath(QStringLiteral("Time.lda")), "1:20.000;;Race;A;T;Spa\r\n");
    app::adoptProgramFolderLapStore(program.path(), data.path());
    QCOMPARE(readFileBytes(data.filePath(QStringLiteral("Time.lda"))), QByteArray("1:20.000;;Race;A;T;Spa\r\n"));
    QVERIFY(QFileInfo::exists(program.filePath(QStringLiteral("Time.lda")))); // the old one stays

    // A store of the data folder is never replaced.
    writeFileBytes(data.filePath(QStringLiteral("Time.lda")), "mine\r\n");
    app::adoptProgramFolderLapStore(program.path(), data.path());
    QCOMPARE(readFileBytes(data.filePath(QStringLiteral("Time.lda"))), QByteArray("mine\r\n"));
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::StartupTest)
#include "startup_test.moc"
