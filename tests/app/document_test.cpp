// The File menu's season documents: New, Open, Save, Save As, the recent entries and Exit.

#include "harnix/program_dir.h"
#include "harnix/run_folder.h"
#include "support/app_fixture.h"
#include "support/qt_test_group/qt_test_group.h"
#include "support/window_title.h"

#include "game/ui/misc_settings_page.h"
#include "season/profile.h"

#include <QTest>

namespace velmora::test {

// Drives the main window's document commands and checks what they leave behind: the file on disk,
// the title, the recent entries, the message boxes and the status report. Each test builds its own
// AppFixture, starts a window from it and triggers menu or toolbar actions. Answers to file
// dialogs and message boxes are queued on the fixture before the trigger, and the recorded
// requests and messages are read afterwards. A season gets into the window as start's argument,
// through the Open dialog, through ShowFiles or from a recent entry.
class DocumentTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveUntitledAsksThenWrites();
    void failedSaveReported();
    void openedFile_data();
    void openedFile();
    void openDialogFilters();
    void recentFileMissing();
    void recentEntriesFollowOpens();
    void newIsUntitled();
    void exitEmptiesFileDirectory();
};

void DocumentTest::saveUntitledAsksThenWrites()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    const QString target = app.scratch(QStringLiteral("season.vls"));
    // Queued before the trigger, because the dialog is answered while trigger() runs. One path is
    // enough, as only the first save may ask.
    app.dialogs.saveAnswers << target;
    setYear(window, 2002);

    window.menuEntry(app::MenuEntry::Save)->trigger();
    QCOMPARE(app.dialogs.requests.size(), 1);
    const harnix::FileDialogRequest& request = app.dialogs.requests.first();
    QCOMPARE(request.filters,
        harnix::FileTools::filterToQtFilters(QStringLiteral("Velmora Files (*.vls)|*.vls|All Files (*.*)|*.*|")));
    QCOMPARE(request.defaultSuffix, QStringLiteral("vls"));
    QVERIFY(readFileBytes(target).startsWith("[Track 1]"));
    // Read from the saved file and not from the window, so the year set above must have travelled
    // all the way to disk.
    QCOMPARE(season::GetIniValue(QStringLiteral("Misc"), QStringLiteral("Year"), target), QStringLiteral("2002"));
    QCOMPARE(shownTitle(window), QStringLiteral("Gp2 Velmora v1.6 [season.vls]"));
    QCOMPARE(app.recent(0), target);

    // A different year makes the second save visible: 2004 in the file shows it was written again,
    // and a request count still at 1 shows the first path was reused.
    setYear(window, 2004);
    window.toolbarButton(app::ToolbarButton::Save)->trigger();
    QCOMPARE(app.dialogs.requests.size(), 1); // no second question
    QCOMPARE(season::GetIniValue(QStringLiteral("Misc"), QStringLiteral("Year"), target), QStringLiteral("2004"));
    QVERIFY(app.messages.shown.isEmpty());
    // The status bar says where it went.
    QCOMPARE(window.lastReport(), QStringLiteral("Saved %1.").arg(target));
}

void DocumentTest::failedSaveReported()
{
    AppFixture app;
    const QString season = app.scratch(QStringLiteral("locked.vls"));
    writeFileBytes(season, kOneSlotSeason);
    app::MainWindow& window = app.start(season);
    // Write permission goes only after start has loaded the season. Reading stays allowed, so the
    // bytes can be compared below. The test needs a user who is bound by permission bits, which
    // root is not.
    QFile::setPermissions(season, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    setYear(window, 2010);

    window.menuEntry(app::MenuEntry::Save)->trigger();
    const QStringList errors = errorBoxes(app.messages);
    QCOMPARE(errors.size(), 1);
    // Only both ends of the text are compared here; FileErrorMessagesTest compares the whole text
    // for the same failure.
    QVERIFY(errors.first().startsWith(QStringLiteral("Error Nr: 70\n")));
    QVERIFY(errors.first().endsWith(QStringLiteral("Error Source: mnuSave_Click()")));
    QCOMPARE(app.messages.shown.first().title, QStringLiteral("Gp2 Velmora - Error"));
    QCOMPARE(readFileBytes(season), kOneSlotSeason); // the old document is whole
    // The season already has a path, so a failed save must not turn into a question for another
    // one.
    QVERIFY(app.dialogs.requests.isEmpty());
    QVERIFY(!window.lastReport().startsWith(QStringLiteral("Saved"))); // no success is told
}

void DocumentTest::openedFile_data()
{
    QTest::addColumn<QByteArray>("content");
    // True means the file must open; false means it is refused with a message and the current
    // document stays.
    QTest::addColumn<bool>("season");
    QTest::newRow("season document") << kOneSlotSeason << true;
    // The line end takes 2 bytes, so the nine-byte mark covers offsets 2 to 10: it need not be the
    // very first thing in the file.
    QTest::newRow("blank line first") << QByteArray("\r\n[Track 1]\r\nName=Monza\r\n") << true;
    // The comment line takes 15 bytes and the two line ends 4, so the mark starts at offset 19 and
    // ends with byte 28. It is not complete within the first 20 bytes, and the file is refused.
    QTest::newRow("mark past byte 20") << QByteArray("; a season file\r\n\r\n[Track 1]\r\nName=Monza\r\n") << false;
    QTest::newRow("no mark") << QByteArray("hello") << false;
}

void DocumentTest::openedFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, season);
    AppFixture app;
    app::MainWindow& window = app.start();
    // Kept for the refused rows: the window must still be on this same working copy afterwards.
    const QString previousCopy = window.state().document.workingCopy();
    const QString file = app.scratch(QStringLiteral("chosen.vls"));
    writeFileBytes(file, content);
    app.dialogs.openAnswers << file;

    window.toolbarButton(app::ToolbarButton::Open)->trigger();
    if (season) {
        QVERIFY(app.messages.shown.isEmpty());
        QCOMPARE(shownTitle(window), QStringLiteral("Gp2 Velmora v1.6 [chosen.vls]"));
        QCOMPARE(app.recent(0), file);
        QCOMPARE(window.menuEntry(app::MenuEntry::Recent1)->text(), QStringLiteral("&1 chosen.vls"));
        // The name comes from the working copy and not from chosen.vls, which shows that the
        // content was carried over. Every accepted row must therefore name its first track Monza.
        QCOMPARE(season::GetIniValue(
                     QStringLiteral("Track 1"), QStringLiteral("Name"), window.state().document.workingCopy()),
            QStringLiteral("Monza"));
        return;
    }
    QCOMPARE(app.messages.shown.size(), 1);
    QCOMPARE(app.messages.shown.first().text, QStringLiteral("This file is not supported by Gp2 Velmora.\n") + file);
    QCOMPARE(app.messages.shown.first().icon, harnix::Messages::Icon::Information);
    QCOMPARE(app.messages.shown.first().title, QStringLiteral("Gp2 Velmora"));
    QCOMPARE(shownTitle(window), QStringLiteral("Gp2 Velmora v1.6"));
    QCOMPARE(window.state().document.workingCopy(), previousCopy);
    QCOMPARE(app.recent(0), QString());
}

void DocumentTest::openDialogFilters()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    // No answer is queued, which counts as a cancelled dialog. The request is recorded all the
    // same, so its filters can be checked.
    window.menuEntry(app::MenuEntry::Open)->trigger(); // cancelled
    QCOMPARE(app.dialogs.requests.size(), 1);
    QCOMPARE(app.dialogs.requests.first().filters,
        harnix::FileTools::filterToQtFilters(
            QStringLiteral("Supported Files (*.vls;*.set)|*.vls;*.set|Gp2 Velmora Files "
                           "(*.vls)|*.vls|TrackSet Files (*.set)|*.set|All Files (*.*)|*.*|")));
    QVERIFY(app.messages.shown.isEmpty());
    QCOMPARE(shownTitle(window), QStringLiteral("Gp2 Velmora v1.6"));
}

void DocumentTest::recentFileMissing()
{
    AppFixture app;
    const QString gone = app.scratch(QStringLiteral("gone.vls"));
    // Stored before start, so that the window finds it when it fills the recent entries. The file
    // itself is never created. Value "0" in the store belongs to menu entry 1.
    app.registry().SaveValue(
        harnix::HKEY_CURRENT_USER, harnix::REG_SZ, app::recentFilesKey(), QStringLiteral("0"), gone, 0);
    app::MainWindow& window = app.start();
    QAction* entry = window.menuEntry(app::MenuEntry::Recent1);
    QVERIFY(entry->isVisible());
    QCOMPARE(entry->text(), QStringLiteral("&1 gone.vls"));
    QCOMPARE(entry->data().toString(), gone);

    entry->trigger();
    QCOMPARE(app.messages.shown.size(), 1);
    QCOMPARE(
        app.messages.shown.first().text, QStringLiteral("The file \"") + gone + QStringLiteral("\" was not found."));
    QCOMPARE(app.messages.shown.first().icon, harnix::Messages::Icon::Critical);
    QCOMPARE(app.messages.shown.first().title, QStringLiteral("Gp2 Velmora"));
    // A failed open does not drop the entry: it stays in the menu and in the store.
    QVERIFY(entry->isVisible());
    QCOMPARE(app.recent(0), gone);
}

void DocumentTest::recentEntriesFollowOpens()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    QStringList files;
    for (const char* name : { "a.vls", "b.vls", "c.vls" }) {
        files << app.scratch(QString::fromLatin1(name));
        writeFileBytes(files.last(), kOneSlotSeason);
    }
    // The opens run a, b, c and a again. After the third the order is c, b, a; the fourth moves a
    // to the front instead of adding it twice, which gives a, c, b.
    for (const QString& file : { files[0], files[1], files[2], files[0] })
        window.ShowFiles(file);
    QStringList captions;
    for (int i = 1; i <= 3; ++i)
        captions << window.menuEntry(app::MainWindow::recentEntry(i))->text();
    QCOMPARE(
        captions, (QStringList { QStringLiteral("&1 a.vls"), QStringLiteral("&2 c.vls"), QStringLiteral("&3 b.vls") }));

    // A recent entry opens its file.
    window.menuEntry(app::MenuEntry::Recent3)->trigger();
    QCOMPARE(window.state().document.documentPath(), files[1]);
    QCOMPARE(shownTitle(window), QStringLiteral("Gp2 Velmora v1.6 [b.vls]"));
}

void DocumentTest::newIsUntitled()
{
    AppFixture app;
    const QString season = app.scratch(QStringLiteral("named.vls"));
    writeFileBytes(season, kOneSlotSeason);
    app::MainWindow& window = app.start(season);
    QCOMPARE(window.miscSettingsPage()->settings().year, 2001);
    // Taken while the season is open, since New switches to another working copy and the old path
    // could not be asked for afterwards.
    const QString oldCopy = window.state().document.workingCopy();

    window.menuEntry(app::MenuEntry::New)->trigger();
    QCOMPARE(shownTitle(window), QStringLiteral("Gp2 Velmora v1.6"));
    QVERIFY(window.state().document.isUntitled());
    QVERIFY(!QFileInfo::exists(oldCopy));
    QCOMPARE(window.miscSettingsPage()->settings().year, 1994); // the template's year
    // New only lets go of the named season; the file on disk keeps its bytes.
    QCOMPARE(readFileBytes(season), kOneSlotSeason);
}

void DocumentTest::exitEmptiesFileDirectory()
{
    AppFixture app;
    // Another running copy of the program, with its working copy.
    harnix::RunFolder other(harnix::dataDirectory() + QStringLiteral("/File"));
    // A cleanup that reached beyond the window's own run folder would delete this file.
    writeFileBytes(other.path() + QStringLiteral("/velm7.lda"), "[Track 1]\r\n");
    app::MainWindow& window = app.start();
    const QString fileDir = window.state().runFolder.path();
    // Ruled out first, because QDir takes an empty path as the current directory and the listings
    // below would look there.
    QVERIFY(!fileDir.isEmpty());
    QVERIFY(fileDir != other.path());
    // Written behind the document's back: exit must clear the folder by its content, not just
    // delete the current working copy.
    writeFileBytes(fileDir + QStringLiteral("/3407tmp.vls"), "converted");
    setYear(window, 2020); // unsaved, and discarded when asked
    app.messages.answers << harnix::Messages::Answer::Discard;
    // The folder must hold something before exit, or the empty listing afterwards would show
    // nothing.
    QVERIFY(!QDir(fileDir).entryList(QDir::Files).isEmpty());

    window.menuEntry(app::MenuEntry::Exit)->trigger();
    QVERIFY(!window.isVisible());
    QCOMPARE(QDir(fileDir).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(app.messages.texts(), QStringList { QStringLiteral("Save changes to Untitled?") });
    // Only this copy's own files go: the other copy's working copy stays.
    QVERIFY(QFileInfo::exists(other.path() + QStringLiteral("/velm7.lda")));
}

} // namespace velmora::test

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
VELMORA_QTEST_MAIN(velmora::test::DocumentTest)
#include "document_test.moc"
