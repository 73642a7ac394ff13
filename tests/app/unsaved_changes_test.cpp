// Unsaved changes in the main window: the "*" in the title, and the question New, Open, a recent
// entry, a command-line season and Exit ask before they drop a changed season.
#include "support/app_fixture.h"
#include "support/window_title.h"

#include "app/app_info.h"
#include "game/ui/misc_settings_page.h"
#include "season/profile.h"
#include "season/ui/season_tree.h"
#include "season/ui/season_tree_commands.h"
#include "season/ui/track_data_page.h"
#include "support/foreign_season_fixture.h"
#include "support/info_block_fixture.h"
#include "support/qt_test_group/qt_test_group.h"

#include "track/ui/file_list_view.h"
#include "track/ui/file_manager_pane.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidgetItem>

namespace velmora::test {

namespace {

// Tests how the main window notices a changed season and guards it. A test starts the window on a
// small season file, edits something on a page, queues the answers to the coming question and file
// dialog, and triggers a command. It then checks three places that must agree: the recorded
// questions, the window with its title and document, and the file on disk. The bytes below double
// as the reference for the last, since a file still equal to them was never saved.
const QByteArray kSeason = "[Track 1]\r\nTPath=/t/monza.dat\r\nLaps=40\r\nName=Monza\r\n[Misc]\r\nYear=2001\r\n";

QString seasonFile(AppFixture& app, const QString& name)
{
    QString path = app.scratch(name);
    writeFileBytes(path, kSeason);
    return path;
}

// An edit on the Misc page, not yet written back.
int savedYear(const QString& file)
{
    // Reads the file on disk, not the window, so it tells whether a save took place. A missing or
    // non-numeric year gives 0, which no test expects.
    return season::GetIniValue(QStringLiteral("Misc"), QStringLiteral("Year"), file).toInt();
}

QString question(const QString& name)
{
    return QStringLiteral("Save changes to ") + name + QLatin1Char('?');
}

// The save questions asked, in order; each must carry the program's title and its three buttons.
QStringList saveQuestions(const RecordingMessages& messages)
{
    QStringList texts;
    for (const RecordingMessages::Shown& shown : messages.shown) {
        // Save questions are recognised by their buttons, so error boxes and other messages don't
        // end up in the list.
        if (shown.buttons != harnix::Messages::Buttons::SaveDiscardCancel)
            continue;
        texts << shown.text;
        // A wrong title adds a second entry rather than failing here. The caller's comparison with
        // a one-entry list then fails and prints the title that was found.
        if (shown.title != QStringLiteral("Gp2 Velmora"))
            texts << QStringLiteral("wrong title: ") + shown.title;
    }
    return texts;
}

// A folder of 17 tracks, enough for a random season.
QString trackFolder(AppFixture& app)
{
    // Chopping the 7 characters of "t01.dat" leaves the folder with its final slash. The files are
    // t01.dat to t17.dat, padded to two digits.
    QString dir = app.scratch(QStringLiteral("tracks/t01.dat")).chopped(7);
    for (int n = 1; n <= 17; ++n)
        writeFileBytes(dir + QStringLiteral("t%1.dat").arg(n, 2, 10, QLatin1Char('0')),
            trackWithHead("#GP2INFO|Name|Track " + QByteArray::number(n) + "|Country|Italy|Laps|50|"));
    return dir;
}

} // namespace

class UnsavedChangesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void titleMarkerFollowsTheSeason();
    void exitAsks_data();
    void exitAsks();
    void openAsks_data();
    void openAsks();
    void everyCommandThatDropsTheSeasonAsks_data();
    void everyCommandThatDropsTheSeasonAsks();
    void randomSeasonAsks_data();
    void randomSeasonAsks();
    void anUntitledSeasonIsSavedUnderANewName();
    void aFailedSaveStopsTheCommand();
    void seasonsWithoutADocumentAreChanged();
    void aMarkerInAFileNameIsShownAsItIs_data();
    void aMarkerInAFileNameIsShownAsItIs();
};

// Follows one window through a chain of edits, so the order of the steps matters: each part starts
// from the unchanged season the part before it left behind. The name box must be back to its saved
// text, or saved, before the Misc page is tried, and the check box must be clicked back before
// New, which would otherwise ask.
void UnsavedChangesTest::titleMarkerFollowsTheSeason()
{
    AppFixture app;
    const QString file = seasonFile(app, QStringLiteral("s.vls"));
    app::MainWindow& window = app.start(file);
    const QString title = QStringLiteral("Gp2 Velmora v1.6 [s.vls]");
    QCOMPARE(shownTitle(window), title);

    // Looking at a slot changes nothing; typing does, before anything is written back.
    showSlot(window, 1);
    // Lets pending events run first, so that a check for changes that is only queued by showing
    // the slot would be noticed here.
    QCoreApplication::processEvents();
    QVERIFY(!window.isWindowModified());
    QLineEdit* name = window.trackDataPage()->nameBox();
    name->end(false); // a value set by the page shows its start, with the caret there
    QTest::keyClicks(name, QStringLiteral("x"));
    // Waits for the star instead of expecting it at once, as the title may follow the key press
    // only when the event loop runs.
    QTRY_COMPARE(shownTitle(window), QLatin1Char('*') + title);
    // The working copy still holds the old name although the title is already marked, so the
    // marker must come from what is on the page and not from the file behind it.
    QCOMPARE(
        season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), window.state().document.workingCopy()),
        QStringLiteral("Monza"));
    QTest::keyClick(name, Qt::Key_Backspace);
    QTRY_COMPARE(shownTitle(window), title); // taken back: the season is as it was saved
    QTest::keyClicks(name, QStringLiteral("2"));
    QTRY_VERIFY(window.isWindowModified());

    window.menuEntry(app::MenuEntry::Save)->trigger();
    // No waiting here: the star has to be gone when the save command returns.
    QCOMPARE(shownTitle(window), title);
    QCOMPARE(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), file), QStringLiteral("Monza2"));

    // A click on the Misc page counts too.
    window.pageTabs()->setCurrentIndex(app::MainWindow::MiscSettingsTab);
    auto* alwaysSave = window.miscSettingsPage()->findChild<QCheckBox*>(QStringLiteral("chkSave"));
    QVERIFY(alwaysSave != nullptr);
    QTest::mouseClick(alwaysSave, Qt::LeftButton);
    QTRY_VERIFY(window.isWindowModified());
    QTest::mouseClick(alwaysSave, Qt::LeftButton);
    QTRY_VERIFY(!window.isWindowModified());

    // A new season and an opened one start unchanged.
    window.menuEntry(app::MenuEntry::New)->trigger();
    QCOMPARE(shownTitle(window), QStringLiteral("Gp2 Velmora v1.6"));
    app.dialogs.openAnswers << file;
    window.menuEntry(app::MenuEntry::Open)->trigger();
    QCOMPARE(shownTitle(window), title);
    // A second look after the pending events, since filling the pages from the opened file must
    // not count as an edit a moment later.
    QCoreApplication::processEvents();
    QCOMPARE(shownTitle(window), title);
    QVERIFY(app.messages.shown.isEmpty());
}

void UnsavedChangesTest::exitAsks_data()
{
    QTest::addColumn<int>("answer");
    // The answer travels as an int and is cast back in the test, so the enum needs no metatype
    // registration. openAsks uses these rows too.
    QTest::newRow("save") << int(harnix::Messages::Answer::Save);
    QTest::newRow("discard") << int(harnix::Messages::Answer::Discard);
    QTest::newRow("cancel") << int(harnix::Messages::Answer::Cancel);
}

void UnsavedChangesTest::exitAsks()
{
    QFETCH(int, answer);
    const auto given = static_cast<harnix::Messages::Answer>(answer);
    AppFixture app;
    const QString file = seasonFile(app, QStringLiteral("s.vls"));
    app::MainWindow& window = app.start(file);
    // The path is kept now because the file behind it is checked after Exit. Closing the window
    // removes the working copy; only Cancel leaves both the window and the copy.
    const QString workingCopy = window.state().document.workingCopy();
    setYear(window, 2005);
    app.messages.answers << given;

    window.menuEntry(app::MenuEntry::Exit)->trigger();
    QCOMPARE(saveQuestions(app.messages), QStringList { question(QStringLiteral("s.vls")) });
    QCOMPARE(app.messages.shown.size(), 1);
    QCOMPARE(window.isVisible(), given == harnix::Messages::Answer::Cancel);
    QCOMPARE(QFileInfo::exists(workingCopy), given == harnix::Messages::Answer::Cancel);
    if (given == harnix::Messages::Answer::Save) {
        QCOMPARE(savedYear(file), 2005);
        return;
    }
    // Reached for Discard and Cancel, neither of which may touch the saved file. Cancel must also
    // keep the edit: 2005 stays on the page while the file says 2001.
    QCOMPARE(readFileBytes(file), kSeason);
    if (given == harnix::Messages::Answer::Cancel) {
        QCOMPARE(window.state().document.documentPath(), file);
        QCOMPARE(window.miscSettingsPage()->settings().year, 2005);
        QCOMPARE(shownTitle(window), QStringLiteral("*Gp2 Velmora v1.6 [s.vls]"));
    }
}

void UnsavedChangesTest::openAsks_data()
{
    exitAsks_data();
}

void UnsavedChangesTest::openAsks()
{
    QFETCH(int, answer);
    const auto given = static_cast<harnix::Messages::Answer>(answer);
    AppFixture app;
    const QString first = seasonFile(app, QStringLiteral("first.vls"));
    const QString second = app.scratch(QStringLiteral("second.vls"));
    writeFileBytes(second, "[Track 1]\r\nName=Imola\r\n[Misc]\r\nYear=1990\r\n");
    app::MainWindow& window = app.start(first);
    setYear(window, 2005);
    app.messages.answers << given;
    // Queued for all three answers, but after Cancel it must stay unused: the question comes
    // before the open dialog, so no dialog request may be recorded.
    app.dialogs.openAnswers << second;

    window.menuEntry(app::MenuEntry::Open)->trigger();
    QCOMPARE(saveQuestions(app.messages), QStringList { question(QStringLiteral("first.vls")) });
    QCOMPARE(savedYear(first), given == harnix::Messages::Answer::Save ? 2005 : 2001);
    if (given == harnix::Messages::Answer::Cancel) {
        QVERIFY(app.dialogs.requests.isEmpty()); // no open dialog
        QCOMPARE(window.state().document.documentPath(), first);
        QCOMPARE(window.miscSettingsPage()->settings().year, 2005);
        QVERIFY(window.isWindowModified());
        return;
    }
    QCOMPARE(app.dialogs.requests.size(), 1);
    QCOMPARE(window.state().document.documentPath(), second);
    // The year 1990 occurs only in second.vls, so it proves that the page was filled from the new
    // file and kept neither 2005 nor 2001.
    QCOMPARE(window.miscSettingsPage()->settings().year, 1990);
    QCOMPARE(shownTitle(window), QStringLiteral("Gp2 Velmora v1.6 [second.vls]"));
    if (given == harnix::Messages::Answer::Discard)
        QCOMPARE(readFileBytes(first), kSeason);
}

void UnsavedChangesTest::everyCommandThatDropsTheSeasonAsks_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("changed");
    // Five commands, each with a changed and an unchanged season, make ten rows named like "open,
    // changed".
    for (const char* command : { "new", "open", "recent", "command line", "exit" }) {
        for (const bool changed : { true, false }) {
            QTest::addRow("%s, %s", command, changed ? "changed" : "unchanged")
                << QString::fromLatin1(command) << changed;
        }
    }
}

// A changed season is asked about (here cancelled, so nothing happens); an unchanged one is not, and
// the command goes on.
void UnsavedChangesTest::everyCommandThatDropsTheSeasonAsks()
{
    QFETCH(QString, command);
    QFETCH(bool, changed);
    AppFixture app;
    const QString first = seasonFile(app, QStringLiteral("first.vls"));
    const QString second = seasonFile(app, QStringLiteral("second.vls"));
    app::MainWindow& window = app.start(second);
    // Opening first.vls puts it at the head of the recent entries and moves second.vls to the
    // second place, which is the entry the "recent" row triggers. Both files have the same
    // content, so only the document path tells them apart.
    window.ShowFiles(first); // the recent entries: first.vls, second.vls
    QCOMPARE(window.menuEntry(app::MenuEntry::Recent2)->data().toString(), second);
    const QString workingCopy = window.state().document.workingCopy();
    if (changed) {
        showSlot(window, 1);
        window.trackDataPage()->nameBox()->setText(QStringLiteral("Renamed"));
        app.messages.answers << harnix::Messages::Answer::Cancel;
    }
    app.dialogs.openAnswers << second;

    if (command == QLatin1String("new"))
        window.menuEntry(app::MenuEntry::New)->trigger();
    else if (command == QLatin1String("open"))
        window.toolbarButton(app::ToolbarButton::Open)->trigger();
    else if (command == QLatin1String("recent"))
        window.menuEntry(app::MenuEntry::Recent2)->trigger();
    else if (command == QLatin1String("command line"))
        QCOMPARE(window.OpenCommandFile(second), !changed);
    else
        window.toolbarButton(app::ToolbarButton::Exit)->trigger();

    if (changed) {
        QCOMPARE(saveQuestions(app.messages), QStringList { question(QStringLiteral("first.vls")) });
        QVERIFY(window.isVisible());
        QCOMPARE(window.state().document.documentPath(), first);
        // The same working copy path as before shows that the season was left alone, not dropped
        // and loaded again.
        QCOMPARE(window.state().document.workingCopy(), workingCopy);
        QCOMPARE(window.trackDataPage()->nameBox()->text(), QStringLiteral("Renamed"));
        QVERIFY(app.dialogs.requests.isEmpty());
        return;
    }
    QVERIFY(app.messages.shown.isEmpty());
    if (command == QLatin1String("new"))
        QVERIFY(window.state().document.isUntitled());
    else if (command == QLatin1String("exit"))
        QVERIFY(!window.isVisible());
    else
        QCOMPARE(window.state().document.documentPath(), second);
    // Leaving an unchanged season must not write it either.
    QCOMPARE(readFileBytes(first), kSeason);
}

void UnsavedChangesTest::randomSeasonAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("save") << int(harnix::Messages::Answer::Save);
    QTest::newRow("discard") << int(harnix::Messages::Answer::Discard);
    QTest::newRow("cancel") << int(harnix::Messages::Answer::Cancel);
}

// Tools > Random Season replaces the season on screen: a changed one is asked about as New does.
void UnsavedChangesTest::randomSeasonAsks()
{
    QFETCH(int, answer);
    AppFixture app;
    const QString tracks = trackFolder(app);
    app.storeSetting(QStringLiteral("TrackPath"), tracks);
    const QString file = seasonFile(app, QStringLiteral("s.vls"));
    app::MainWindow& window = app.start(file);
    setYear(window, 2005);
    app.messages.answers << static_cast<harnix::Messages::Answer>(answer);

    QAction* random = window.menuEntry(app::MenuEntry::RandomSeason);
    QVERIFY(random->isEnabled());
    random->trigger();
    QCOMPARE(saveQuestions(app.messages), QStringList { question(QStringLiteral("s.vls")) });
    QCOMPARE(app.messages.shown.size(), 1);

    // Tells the two seasons apart by the first track's path: a random one comes from the scratch
    // track folder, while the old one still says /t/monza.dat.
    const QString firstTrack = season::GetIniValue(
        QStringLiteral("Track 1"), QStringLiteral("TPath"), window.state().document.workingCopy());
    const bool replaced = answer != int(harnix::Messages::Answer::Cancel);
    QCOMPARE(firstTrack.startsWith(tracks), replaced);
    // A random season belongs to no file. If it kept the path of s.vls, the next save would
    // overwrite that season.
    QCOMPARE(window.state().document.isUntitled(), replaced);
    QCOMPARE(savedYear(file), answer == int(harnix::Messages::Answer::Save) ? 2005 : 2001);
    if (!replaced) {
        QCOMPARE(firstTrack, QStringLiteral("/t/monza.dat"));
        QCOMPARE(window.miscSettingsPage()->settings().year, 2005); // the edit is still on screen
        QVERIFY(window.isWindowModified());
    }
    // Whichever way, the folder is listed in full again.
    QCOMPARE(window.fileManagerPane()->fileList()->count(), 17);

    // An unchanged season is replaced without a question.
    if (answer == int(harnix::Messages::Answer::Save)) {
        // New is needed to get back to an unchanged season, and it asks about the random one
        // first. The record is cleared after that, so the last check covers only the second random
        // season.
        app.messages.answers << harnix::Messages::Answer::Discard; // the random season has no document yet
        window.menuEntry(app::MenuEntry::New)->trigger();
        app.messages.shown.clear();
        random->trigger();
        QVERIFY(app.messages.shown.isEmpty());
    }
}

void UnsavedChangesTest::anUntitledSeasonIsSavedUnderANewName()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    QCOMPARE(shownTitle(window), QStringLiteral("Gp2 Velmora v1.6"));
    setYear(window, 2005);

    // Save, then no name: the window stays.
    app.messages.answers << harnix::Messages::Answer::Save;
    // The question is answered with Save, but no file name is queued, so the save dialog counts as
    // cancelled. That has to stop Exit too, or the edit would be lost although the user chose to
    // save it.
    window.menuEntry(app::MenuEntry::Exit)->trigger();
    QCOMPARE(saveQuestions(app.messages), QStringList { question(QStringLiteral("Untitled")) });
    QCOMPARE(app.dialogs.requests.size(), 1);
    QVERIFY(window.isVisible());
    QCOMPARE(shownTitle(window), QStringLiteral("*Gp2 Velmora v1.6"));

    const QString target = app.scratch(QStringLiteral("new.vls"));
    app.messages.answers << harnix::Messages::Answer::Save;
    app.dialogs.saveAnswers << target;
    window.menuEntry(app::MenuEntry::Exit)->trigger();
    QVERIFY(!window.isVisible());
    QCOMPARE(savedYear(target), 2005);
}

void UnsavedChangesTest::aFailedSaveStopsTheCommand()
{
    AppFixture app;
    const QString file = seasonFile(app, QStringLiteral("locked.vls"));
    app::MainWindow& window = app.start(file);
    // The file is made read-only after the window has loaded it, so only the save fails. The test
    // depends on the system refusing to write to such a file.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    setYear(window, 2005);
    app.messages.answers << harnix::Messages::Answer::Save;

    window.menuEntry(app::MenuEntry::Open)->trigger();
    const QStringList errors = errorBoxes(app.messages);
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.first().endsWith(QStringLiteral("Error Source: mnuSave_Click()")));
    // Open must not go on after the failed save: no file dialog appears, and the season stays in
    // the window, still marked as changed.
    QVERIFY(app.dialogs.requests.isEmpty());
    QCOMPARE(window.state().document.documentPath(), file);
    QCOMPARE(readFileBytes(file), kSeason);
    QVERIFY(window.isWindowModified());
}

// A converted foreign season and a random season have no document yet: changed until saved.
void UnsavedChangesTest::seasonsWithoutADocumentAreChanged()
{
    AppFixture app;
    app.storeSetting(QStringLiteral("TrackPath"), trackFolder(app));
    app::MainWindow& window = app.start();
    ForeignSeasonImage image = season9826Image();
    image.putPadded(1, 0, 22, "Monza");
    const QString set = app.scratch(QStringLiteral("old.set"));
    writeFileBytes(set, image.bytes());

    window.ShowFiles(set);
    // The title names the foreign file, but the season counts as changed from the start and the
    // question below calls it "Untitled", since saving it needs a new file name.
    QCOMPARE(shownTitle(window), QStringLiteral("*Gp2 Velmora v1.6 [old.set]"));
    app.messages.answers << harnix::Messages::Answer::Discard;
    window.menuEntry(app::MenuEntry::New)->trigger();
    QCOMPARE(saveQuestions(app.messages), QStringList { question(QStringLiteral("Untitled")) });
    QCOMPARE(shownTitle(window), QStringLiteral("Gp2 Velmora v1.6"));
    // Conversion only reads the foreign file; its bytes stay as they were.
    QCOMPARE(readFileBytes(set), image.bytes());

    window.pageTabs()->setCurrentIndex(app::MainWindow::FileManagerTab);
    window.menuEntry(app::MenuEntry::RandomSeason)->trigger();
    QVERIFY(
        !season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("TPath"), window.state().document.workingCopy())
             .isEmpty());
    QTRY_COMPARE(shownTitle(window), QStringLiteral("*Gp2 Velmora v1.6"));
}

void UnsavedChangesTest::aMarkerInAFileNameIsShownAsItIs_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringLiteral("season.vls");
    QTest::newRow("marker inside") << QStringLiteral("a[*]b.vls");
    // Qt replaces "[*]" in a window title with the changed marker, and the title itself puts
    // brackets around the name. "a[*" therefore becomes "[a[*]", where the closing bracket
    // completes a marker that the name alone doesn't contain. "*]a" does the same with the opening
    // bracket, so escaping the name before the brackets are added isn't enough.
    QTest::newRow("marker with the closing bracket") << QStringLiteral("a[*");
    QTest::newRow("marker with the opening bracket") << QStringLiteral("*]a");
    // Qt reads a doubled "[*][*]" as one literal "[*]", so this name would lose half its
    // characters if passed on as it is.
    QTest::newRow("two markers") << QStringLiteral("[*][*]");
}

void UnsavedChangesTest::aMarkerInAFileNameIsShownAsItIs()
{
    QFETCH(QString, name);
    // A bare widget is enough, since only the title text and Qt's handling of it are tested. Both
    // states are checked: the name must look the same with and without the star in front.
    QWidget window;
    window.setWindowTitle(app::documentTitle(name));
    const QString title = QStringLiteral("Gp2 Velmora v1.6 [") + name + QLatin1Char(']');
    QCOMPARE(shownTitle(window), title);
    window.setWindowModified(true);
    QCOMPARE(shownTitle(window), QLatin1Char('*') + title);
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::UnsavedChangesTest)
#include "unsaved_changes_test.moc"
