// Backup, checksum and uninstall of a track from the main window: what the commands ask, what they
// write or delete, and the progress window they show meanwhile.
#include "support/app_fixture.h"
#include "support/file_list_helpers.h"

#include "app/backup_uninstall_hookup.h"
#include "season/ui/track_data_page.h"
#include "support/jam_list_fixture.h"
#include "support/qt_test_group/qt_test_group.h"
#include "support/zip_contents.h"
#include "track/ui/file_list_view.h"
#include "track/ui/file_manager_pane.h"
#include "track/ui/progress_window.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace velmora::test {

namespace {

// Drives the window's track commands against real files in a scratch game folder and a scratch
// track folder. Scene builds those folders, starts the window and selects a track. A test then
// queues the replies for the save dialog and the message boxes, because a command runs to its end
// inside trigger() and leaves no moment to answer. Afterwards it compares the recorded dialogs and
// boxes with the files left on disk. ProgressWatcher collects what the progress window showed,
// since that window is gone by the time the command returns.
const QByteArray kJam = "jam bytes of no particular kind";

// A track the file manager recognises (its info block) that ends in the given jam list.
QByteArray trackBytes(const QStringList& jams)
{
    // The block is written over the first 19 bytes, not inserted, so the file keeps its length and
    // the jam list at its end stays where it was. The checksum has to come last: it covers the
    // finished bytes, and putting the block in afterwards would make it wrong.
    QByteArray bytes = trackFileWithJamList(jams, -1, 20000);
    const QByteArray block = "#GP2INFO|Name|Mine|";
    bytes.replace(0, block.size(), block);
    return withGp2Checksum(bytes);
}

// Watches every progress window of the run: its caption when shown, its bar and lines when it goes.
class ProgressWatcher : public QObject {
public:
    // A filter on the application object sees the events of the widgets in the GUI thread, so the
    // watcher needs no pointer to a window that the command creates and deletes by itself. Create
    // it before triggering the command, or the Show event is missed.
    ProgressWatcher() { qApp->installEventFilter(this); }
    ~ProgressWatcher() override { qApp->removeEventFilter(this); }

    QStringList captions;
    // Stays at -1 until a progress window has been hidden, so a run without one can't be taken for
    // a bar at 0 or 100.
    int lastPercent = -1;
    QString lastText;
    QString lastFileName;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (auto* window = qobject_cast<track::ui::ProgressWindow*>(object)) {
            if (event->type() == QEvent::Show)
                captions << window->windowTitle();
            // Hide is the last chance to read the bar and the labels; after the command the window
            // no longer exists. With several windows in a run the captions add up, while the last*
            // fields keep the values of the one hidden last.
            if (event->type() == QEvent::Hide) {
                lastPercent = window->progress();
                lastText = window->textLabel()->text();
                lastFileName = window->fileNameLabel()->text();
            }
        }
        // Returning false passes the event on, so the windows behave as they do without the
        // watcher.
        return false;
    }
};

// A game directory with one of the game's jam files and one of the track's, and a track folder
// the file manager lists, with mytrack.dat selected.
struct Scene {
    // The default jam list pairs a jam named in Jams.lda (pitlane) with one that isn't (wall). The
    // backup question turns on that difference, and so does what uninstall may delete.
    explicit Scene(const QStringList& jams = { "gamejams\\pitlane.jam", "own\\wall.jam" })
    {
        // Chopping "/x" leaves the game folder without a final slash, whereas the track folder
        // below loses only the "x" and keeps its slash. Paths are therefore joined with "/" after
        // gp2 and without it after tracks.
        gp2 = app.scratch(QStringLiteral("gp2/x")).chopped(2);
        writeFileBytes(gp2 + QStringLiteral("/gp2.exe"), "exe");
        writeFileBytes(gp2 + QStringLiteral("/gamejams/pitlane.jam"), kJam);
        writeFileBytes(gp2 + QStringLiteral("/own/wall.jam"), kJam);
        writeFileBytes(app.programDir().file(QStringLiteral("Jams.lda")), "\"pitlane\"\r\n");
        writeFileBytes(app.programDir().file(QStringLiteral("Gp2Utils/2jam32.exe")), "converter");
        tracks = app.scratch(QStringLiteral("tracks/x")).chopped(1);
        track = tracks + QStringLiteral("mytrack.dat");
        writeFileBytes(track, trackBytes(jams));
        // A second track that needs own\wall.jam as well, which makes that jam shared:
        // uninstalling mytrack.dat must leave it in place.
        writeFileBytes(tracks + QStringLiteral("other.dat"), trackBytes({ "own\\wall.jam" }));
        // The setting and the track files are in place before start(), so that the file manager
        // lists this folder and select() finds mytrack.dat in it.
        app.storeSetting(QStringLiteral("TrackPath"), tracks);
        window = &app.start();
        window->setGp2Directory(gp2);
        select(window->fileManagerPane(), QStringLiteral("mytrack.dat"));
        // Forgets any box shown during the setup, so that the tests can count from zero.
        app.messages.shown.clear();
    }

    AppFixture app;
    app::MainWindow* window = nullptr;
    QString gp2;
    QString tracks; // ends with "/"
    QString track;
};

} // namespace

// Every test builds a Scene of its own. The commands really overwrite and delete files, so sharing
// one would make the results depend on the order of the tests.
class TrackFileCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entriesAreConnected();
    void backupFromTheFileManager_data();
    void backupFromTheFileManager();
    void backupFromTheTrackDataPage();
    void backupCancelledOrElsewhereDoesNothing();
    void failedBackupKeepsTheOldZipAndSaysSo();
    void checksumCommands();
    void uninstallNo();
    void uninstallYes();
};

void TrackFileCommandsTest::entriesAreConnected()
{
    Scene scene;
    // Looks only at the enabled state while a track is selected; the object name in the failure
    // message tells which entry was off. What the entries do is left to the tests below.
    for (app::MenuEntry entry : { app::MenuEntry::Backup, app::MenuEntry::PopupBackup, app::MenuEntry::WriteChecksum,
             app::MenuEntry::ViewChecksum, app::MenuEntry::PopupUninstall, app::MenuEntry::Uninstall })
        QVERIFY2(scene.window->menuEntry(entry)->isEnabled(), qPrintable(scene.window->menuEntry(entry)->objectName()));
    QVERIFY(scene.window->toolbarButton(app::ToolbarButton::Backup)->isEnabled());
    QCOMPARE(scene.window->menuEntry(app::MenuEntry::Backup)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
}

void TrackFileCommandsTest::backupFromTheFileManager_data()
{
    QTest::addColumn<bool>("withGameJams");
    QTest::addColumn<QStringList>("entries");
    // The lists are compared in order and so have to be sorted by character code, with digits
    // before capitals and capitals before small letters: "Gp2Info.txt" comes ahead of
    // "gamejams/pitlane.jad". The jams are .jam files in the game folder but .jad entries in the
    // zip. The answer No drops only the jam named in Jams.lda.
    QTest::newRow("No") << false << QStringList { "2jam32.exe", "Gp2Info.txt", "mytrack.dat", "own/wall.jad" };
    QTest::newRow("Yes") << true
                         << QStringList { "2jam32.exe", "Gp2Info.txt", "gamejams/pitlane.jad", "mytrack.dat",
                                "own/wall.jad" };
}

void TrackFileCommandsTest::backupFromTheFileManager()
{
    QFETCH(bool, withGameJams);
    QFETCH(QStringList, entries);
    Scene scene;
    ProgressWatcher watcher;
    const QString zip = scene.app.scratch(QStringLiteral("out/backup.zip"));
    // The target already exists with other content, so the entries read back at the end also prove
    // that the backup replaced it.
    writeFileBytes(zip, "an older backup");
    scene.app.dialogs.saveAnswers << zip;
    scene.app.messages.answers << (withGameJams ? harnix::Messages::Answer::Yes : harnix::Messages::Answer::No);

    scene.window->menuEntry(app::MenuEntry::PopupBackup)->trigger();

    QCOMPARE(scene.app.dialogs.requests.size(), 1);
    const harnix::FileDialogRequest& request = scene.app.dialogs.requests.first();
    QCOMPARE(request.title, QStringLiteral("Create Zip File"));
    QCOMPARE(request.defaultName, QStringLiteral("mytrack.zip"));
    QCOMPARE(request.defaultSuffix, QStringLiteral("zip"));
    QCOMPARE(request.filters.size(), 1);
    QVERIFY(request.filters.first().startsWith(QLatin1String("Zip Files (")));

    QCOMPARE(scene.app.messages.shown.size(), 1); // the question only: everything went in
    const RecordingMessages::Shown& question = scene.app.messages.shown.first();
    QCOMPARE(question.text, QStringLiteral("Do you want to backup the oridginal Gp2 Jam files?"));
    QCOMPARE(question.title, QStringLiteral("Gp2 Velmora"));
    QCOMPARE(question.buttons, harnix::Messages::Buttons::YesNo);
    QCOMPARE(question.icon, harnix::Messages::Icon::None);

    QCOMPARE(QStringList(zipContents(zip).keys()), entries);
    QCOMPARE(watcher.captions, QStringList { zip });
    QCOMPARE(watcher.lastPercent, 100);
    QCOMPARE(watcher.lastText, QStringLiteral("Copying jam files from ") + scene.gp2);
    // The last name is the same in both rows, because wall.jam ends the track's jam list whether
    // or not pitlane.jam before it was copied.
    QCOMPARE(watcher.lastFileName, QStringLiteral("own\\wall.jam"));
    QVERIFY(scene.window->findChildren<track::ui::ProgressWindow*>().isEmpty());
}

// The page in front decides which track is backed up. mytrack.dat is still selected in the file
// manager, so the name other.zip and the entry other.dat show that the slot's track was taken
// instead.
void TrackFileCommandsTest::backupFromTheTrackDataPage()
{
    Scene scene;
    season::SlotData slot;
    slot.path = scene.tracks + QStringLiteral("other.dat");
    scene.window->pageTabs()->setCurrentIndex(app::MainWindow::TrackDataTab);
    scene.window->trackDataPage()->setSlotData(slot);
    const QString zip = scene.app.scratch(QStringLiteral("out/other.zip"));
    scene.app.dialogs.saveAnswers << zip;
    scene.app.messages.answers << harnix::Messages::Answer::No;

    scene.window->toolbarButton(app::ToolbarButton::Backup)->trigger();

    QCOMPARE(scene.app.dialogs.requests.size(), 1);
    QCOMPARE(scene.app.dialogs.requests.first().defaultName, QStringLiteral("other.zip"));
    QVERIFY(zipContents(zip).contains(QStringLiteral("other.dat")));
}

void TrackFileCommandsTest::backupCancelledOrElsewhereDoesNothing()
{
    Scene scene;
    // A cancelled save dialog ends the command before the question.
    scene.window->menuEntry(app::MenuEntry::Backup)->trigger();
    QCOMPARE(scene.app.dialogs.requests.size(), 1);
    QVERIFY(scene.app.messages.shown.isEmpty());

    // A page other than the two track pages: not even the dialog.
    scene.window->pageTabs()->setCurrentIndex(app::MainWindow::MiscSettingsTab);
    // Calls the command itself rather than the menu entry, so its own check of the page is tested
    // whether or not the entry is enabled there. The request count of 1 further down is still the
    // cancelled dialog from the start.
    app::backupCommand(*scene.window);
    // The Track Data page without a track: likewise.
    scene.window->pageTabs()->setCurrentIndex(app::MainWindow::TrackDataTab);
    app::backupCommand(*scene.window);
    QCOMPARE(scene.app.dialogs.requests.size(), 1);
    QVERIFY(scene.app.messages.shown.isEmpty());
}

void TrackFileCommandsTest::failedBackupKeepsTheOldZipAndSaysSo()
{
    Scene scene;
    // A track file with an info block but no jam list: the backup fails.
    QByteArray noList(20000, 'x');
    const QByteArray block = "#GP2INFO|Name|Broken|";
    noList.replace(0, block.size(), block);
    writeFileBytes(scene.tracks + QStringLiteral("broken.dat"), withGp2Checksum(noList));
    // broken.dat was written after the window had listed the folder, so the list has to be read
    // again before the file can be selected.
    scene.window->fileManagerPane()->ListFiles(track::ListingMode::Everything);
    select(scene.window->fileManagerPane(), QStringLiteral("broken.dat"));
    const QString zip = scene.app.scratch(QStringLiteral("out/broken.zip"));
    writeFileBytes(zip, "an older backup");
    scene.app.dialogs.saveAnswers << zip;

    scene.window->menuEntry(app::MenuEntry::PopupBackup)->trigger();

    QCOMPARE(scene.app.messages.texts(),
        (QStringList { "Do you want to backup the oridginal Gp2 Jam files?", "The buckup of this track faild." }));
    QCOMPARE(scene.app.messages.shown.last().icon, harnix::Messages::Icon::None);
    QCOMPARE(scene.app.messages.shown.last().buttons, harnix::Messages::Buttons::Ok);
    // The older zip must survive byte for byte: a backup that fails halfway may not cost the user
    // the one before.
    QCOMPARE(readFileBytes(zip), QByteArray("an older backup"));
    QVERIFY(scene.window->findChildren<track::ui::ProgressWindow*>().isEmpty());
}

void TrackFileCommandsTest::checksumCommands()
{
    Scene scene;
    QByteArray bytes = readFileBytes(scene.track);
    // Overwrites the last four bytes, where the two checksums are stored as 16-bit values with the
    // low byte first: 34 12 reads as 1234 and CD AB as ABCD. The box shows both forms.
    bytes.replace(bytes.size() - 4, 4, QByteArray("\x34\x12\xCD\xAB", 4));
    writeFileBytes(scene.track, bytes);

    scene.window->menuEntry(app::MenuEntry::ViewChecksum)->trigger();
    QCOMPARE(scene.app.messages.shown.size(), 1);
    QCOMPARE(scene.app.messages.shown.first().text, QStringLiteral("Checksum1=1234 (34 12)\nChecksum2=ABCD (CD AB)"));
    QCOMPARE(scene.app.messages.shown.first().title, QStringLiteral("CheckSum"));
    QCOMPARE(scene.app.messages.shown.first().icon, harnix::Messages::Icon::Information);

    scene.window->menuEntry(app::MenuEntry::WriteChecksum)->trigger();
    QCOMPARE(readFileBytes(scene.track), withGp2Checksum(bytes));
    // Still the one box from viewing: writing the checksum succeeds without a message.
    QCOMPARE(scene.app.messages.shown.size(), 1);

    // A file that went away since it was selected: the standard error box.
    QFile::remove(scene.track);
    scene.window->menuEntry(app::MenuEntry::ViewChecksum)->trigger();
    const QStringList errors = errorBoxes(scene.app.messages);
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.first().endsWith(QLatin1String("Error Source: mnuViewChecksum_Click()")));
}

void TrackFileCommandsTest::uninstallNo()
{
    Scene scene;
    scene.app.messages.answers << harnix::Messages::Answer::No;
    scene.window->menuEntry(app::MenuEntry::PopupUninstall)->trigger();
    QCOMPARE(scene.app.messages.shown.size(), 1);
    const RecordingMessages::Shown& question = scene.app.messages.shown.first();
    QCOMPARE(question.text, QStringLiteral("Are you sure you want to delete all extra jam files and the track file?"));
    QCOMPARE(question.icon, harnix::Messages::Icon::Warning);
    QCOMPARE(question.buttons, harnix::Messages::Buttons::YesNo);
    QCOMPARE(question.title, QStringLiteral("Gp2 Velmora"));
    QVERIFY(QFile::exists(scene.track));
    QVERIFY(QFile::exists(scene.gp2 + QStringLiteral("/own/wall.jam")));
}

void TrackFileCommandsTest::uninstallYes()
{
    // One jam for each outcome: pitlane belongs to the game and stays, solo\mine.jam is used by
    // this track alone and goes together with its emptied folder, own\wall.jam is shared and
    // stays, and readme.txt is no jam file. No answer is queued, so the test relies on the reply
    // RecordingMessages gives by itself.
    Scene scene({ "gamejams\\pitlane.jam", "solo\\mine.jam", "own\\wall.jam", "notes\\readme.txt" });
    writeFileBytes(scene.gp2 + QStringLiteral("/solo/mine.jam"), kJam);
    ProgressWatcher watcher;
    scene.window->menuEntry(app::MenuEntry::Uninstall)->trigger();

    QVERIFY(!QFile::exists(scene.track));
    QVERIFY(!QFile::exists(scene.gp2 + QStringLiteral("/solo")));
    // other.dat in the default track folder needs own\wall.jam too.
    QVERIFY(QFile::exists(scene.gp2 + QStringLiteral("/own/wall.jam")));
    QVERIFY(QFile::exists(scene.gp2 + QStringLiteral("/gamejams/pitlane.jam")));
    QCOMPARE(rows(scene.window->fileManagerPane()), QStringList { "other.dat" });
    // The info panel no longer offers to save into the deleted track.
    auto* save = scene.window->fileManagerPane()->findChild<QPushButton*>(QStringLiteral("cmdSaveGP2Info"));
    QVERIFY(save != nullptr);
    QVERIFY(!save->isEnabled());
    QCOMPARE(watcher.captions, QStringList { "Uninstall mytrack.dat" });
    QCOMPARE(watcher.lastPercent, 100);
    QCOMPARE(watcher.lastText, QStringLiteral("Working directory ") + scene.gp2);
    QCOMPARE(watcher.lastFileName, QStringLiteral("Deleting: mytrack.dat"));
    // The kept jam and the name that is no jam file are told at the end.
    QCOMPARE(scene.app.messages.shown.size(), 2);
    QCOMPARE(scene.app.messages.shown.last().icon, harnix::Messages::Icon::Information);
    QVERIFY(scene.app.messages.shown.last().text.contains(QLatin1String("other tracks use them:\nown\\wall.jam")));
    QVERIFY(scene.app.messages.shown.last().text.endsWith(QLatin1String("\nnotes\\readme.txt")));
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::TrackFileCommandsTest)
#include "track_file_commands_test.moc"
