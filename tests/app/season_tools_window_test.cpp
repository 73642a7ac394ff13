// The Tools menu's season commands in the main window: "&Random Season", "&Point Editor...",
// "R&eset all records...", and opening a foreign season file.
#include "support/app_fixture.h"

#include "app/app_info.h"
#include "app/season_tools_hookup.h"
#include "game/ui/point_editor.h"
#include "game/ui/reset_records_dialog.h"
#include "season/profile.h"
#include "season/season_file.h"
#include "season/ui/season_tree.h"
#include "season/ui/season_tree_commands.h"
#include "season/ui/track_data_page.h"
#include "support/foreign_season_fixture.h"
#include "support/info_block_fixture.h"
#include "support/qt_test_group/qt_test_group.h"
#include "track/ui/file_list_view.h"
#include "track/ui/file_manager_pane.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidgetItem>

#include <tuple>

namespace velmora::test {

namespace {

// A folder of `count` tracks named "Track n" in "Italy", and one subfolder.
QString numberedTrackFolder(AppFixture& app, const QString& name, int count)
{
    // The scratch path is made to end in "/sub/x", and chopped(6) takes exactly those six
    // characters off again, so for "many" the result is the path of "many" itself. The detour is
    // what gives the folder its one subfolder. Another subfolder name needs another number here.
    const QString dir = app.scratch(name + QStringLiteral("/sub/x")).chopped(6);
    // Numbers are padded to two digits, t01 to t17, so that order by name is also order by number.
    // Unpadded, t10 would sort before t2, and the tests that expect the first file to be number 1
    // would no longer hold.
    for (int n = 1; n <= count; ++n)
        writeFileBytes(dir + QStringLiteral("/t%1.dat").arg(n, 2, 10, QLatin1Char('0')),
            trackWithHead("#GP2INFO|Name|Track " + QByteArray::number(n) + "|Country|Italy|Laps|50|"));
    // The closing slash belongs to the result: callers append a file name straight to it, as in
    // tracks + "t01.dat".
    return dir + QLatin1Char('/');
}

// findChild searches the window's whole object tree and gives null when there is no such child.
// The other tests use the result unchecked; entriesAreConnected is the one that checks it.
app::SeasonTools* toolsOf(app::MainWindow& window)
{
    return window.findChild<app::SeasonTools*>();
}

} // namespace

// Dialogs and random draws are replaced through SeasonTools' setters, so a test drives a command
// with one trigger() and then reads the working copy, the tree and the recorded message boxes.
// Every test function builds its own AppFixture and shares nothing with the next.
class SeasonToolsWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entriesAreConnected();
    void randomSeasonIsOpenOnTheFileManagerWithMoreThanFifteenTracks_data();
    void randomSeasonIsOpenOnTheFileManagerWithMoreThanFifteenTracks();
    void randomSeasonReplacesTheSeasonAndRebuildsTheTree();
    void randomSeasonRefusesATrackPathASeasonCannotHold();
    void pointEditorWorksOnTheWorkingCopy();
    void resetWritesBackAndReloadsTheSlotShown();
    void openingAForeignSeasonConvertsIt();
};

void SeasonToolsWindowTest::entriesAreConnected()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    // Random Season waits for a folder of more than 15 tracks; the other two are open.
    const std::tuple<app::MenuEntry, QKeySequence, bool> entries[] = {
        { app::MenuEntry::RandomSeason, QKeySequence(Qt::CTRL | Qt::Key_R), false },
        { app::MenuEntry::PointEditor, QKeySequence(Qt::CTRL | Qt::Key_P), true },
        { app::MenuEntry::ResetRecords, QKeySequence(), true },
    };
    for (const auto& [name, shortcut, open] : entries) {
        QAction* entry = window.menuEntry(name);
        QVERIFY(entry);
        // The gate's state is compared, not the entry's enabled state. For the two entries that
        // are open, isEnabled() is checked on its own after the loop.
        QCOMPARE(window.gate().open(entry), open);
        QCOMPARE(entry->shortcut(), shortcut);
    }
    QVERIFY(window.menuEntry(app::MenuEntry::PointEditor)->isEnabled());
    QVERIFY(window.menuEntry(app::MenuEntry::ResetRecords)->isEnabled());
    QVERIFY(toolsOf(window));
}

// The first two rows sit on either side of the limit, 16 and 15 tracks on the same page. The last
// two keep 16 tracks and change only the page, so there it is the page that closes the entry. The
// pages are cast to int because the column is declared as int.
void SeasonToolsWindowTest::randomSeasonIsOpenOnTheFileManagerWithMoreThanFifteenTracks_data()
{
    QTest::addColumn<int>("tracks");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("16 on File Manager") << 16 << int(app::MainWindow::FileManagerTab) << true;
    QTest::newRow("15 on File Manager") << 15 << int(app::MainWindow::FileManagerTab) << false;
    QTest::newRow("16 on Track Data") << 16 << int(app::MainWindow::TrackDataTab) << false;
    QTest::newRow("16 on Misc") << 16 << int(app::MainWindow::MiscSettingsTab) << false;
}

void SeasonToolsWindowTest::randomSeasonIsOpenOnTheFileManagerWithMoreThanFifteenTracks()
{
    QFETCH(int, tracks);
    QFETCH(int, page);
    QFETCH(bool, enabled);
    AppFixture app;
    // The folder is stored before start(), so that the window finds it when it comes up.
    app.storeSetting(QStringLiteral("TrackPath"), numberedTrackFolder(app, QStringLiteral("many"), tracks));
    app::MainWindow& window = app.start();
    // QTabWidget reports a change only when the index really changes. Going to a page that no row
    // uses first makes the next call a real switch, whichever page the window started on.
    window.pageTabs()->setCurrentIndex(app::MainWindow::LapTimeTab);
    window.pageTabs()->setCurrentIndex(page);
    QAction* random = window.menuEntry(app::MenuEntry::RandomSeason);
    QCOMPARE(random->isEnabled(), enabled);

    // A disabled entry does nothing when triggered.
    const QString before = window.state().document.workingCopy();
    random->trigger();
    // The path of the working copy is compared, not its content: a random season comes with a
    // working copy under another path, so a changed path means that the command ran. In the rows
    // with a disabled entry the path must be the same.
    QCOMPARE(window.state().document.workingCopy() != before, enabled);
}

void SeasonToolsWindowTest::randomSeasonReplacesTheSeasonAndRebuildsTheTree()
{
    AppFixture app;
    const QString tracks = numberedTrackFolder(app, QStringLiteral("many"), 17);
    app.storeSetting(QStringLiteral("TrackPath"), tracks);
    app::MainWindow& window = app.start();
    // The season gets a name first, so that there is a title to keep and a saved file that must
    // stay as it was. Both are compared after the command has run.
    const QString named = app.scratch(QStringLiteral("named.vls"));
    app.dialogs.saveAnswers << named;
    window.saveSeasonAs();
    const QString title = window.windowTitle();
    QCOMPARE(title, app::documentTitle(QStringLiteral("named.vls")));

    std::vector<int> bounds;
    // The replaced draw returns 0 each time and notes the bound it was given, which makes the
    // outcome fixed and the sequence of draws visible. The vector is captured by reference and has
    // to outlive the trigger below.
    toolsOf(window)->setRandomPick([&bounds](int bound) {
        bounds.push_back(bound);
        return 0;
    });
    window.menuEntry(app::MenuEntry::RandomSeason)->trigger();

    // The first file is dropped, then the slots take the rest in order.
    std::vector<int> expected;
    // With 17 files the bounds must run 17, 16, 15 and so on down to 1, one draw for each file.
    // Comparing the whole vector checks the number of draws as well as their order.
    for (int left = 17; left >= 1; --left)
        expected.push_back(left);
    QCOMPARE(bounds, expected);
    // The new season is untitled although the window still shows the old name: title and document
    // state are separate here, and both are checked.
    QVERIFY(window.state().document.isUntitled());
    QCOMPARE(window.windowTitle(), title);
    // Slot n holds file n + 1, since t01 was dropped: slot 1 has t02.dat with "Track 2", slot 16
    // has t17.dat with "Track 17". slotOccupied counts from 0, hence slot - 1.
    for (int slot = 1; slot <= 16; ++slot) {
        const QString path = tracks + QStringLiteral("t%1.dat").arg(slot + 1, 2, 10, QLatin1Char('0'));
        QCOMPARE(slotValue(window, slot, "TPath"), path);
        QCOMPARE(slotValue(window, slot, "Name"), QStringLiteral("Track %1").arg(slot + 1));
        QCOMPARE(slotValue(window, slot, "Adjective"), window.trackDataPage()->GetAdjective(QStringLiteral("Italy")));
        QVERIFY(window.state().document.slotOccupied[static_cast<std::size_t>(slot - 1)]);
        QCOMPARE(window.seasonTree()->slotNode(slot)->text(0),
            season::ui::SeasonTree::occupiedSlotText(slot, QStringLiteral("Track %1").arg(slot + 1)));
    }
    // The loop compares the adjective with the page's own lookup, which would also hold if both
    // were empty. This line rules that out.
    QVERIFY(!slotValue(window, 1, "Adjective").isEmpty());
    // The folder is listed in full again and the hourglass is gone.
    track::ui::FileListView* list = window.fileManagerPane()->fileList();
    // 17 tracks and the subfolder make 18 rows, with the subfolder first.
    QCOMPARE(list->count(), 18);
    QCOMPARE(list->text(0), QStringLiteral("sub"));
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(app.messages.shown.isEmpty());
    // The document it replaced is untouched.
    QCOMPARE(season::GetIniValue(season::slotSection(1), QStringLiteral("TPath"), named), QString());
}

// Stored, the path would come back as "??" and the slot would name no file: the whole season is
// refused, whatever the draw, and the season on screen stays.
void SeasonToolsWindowTest::randomSeasonRefusesATrackPathASeasonCannotHold()
{
    AppFixture app;
    const QString tracks = numberedTrackFolder(app, QStringLiteral("Spiele 日本"), 16);
    app.storeSetting(QStringLiteral("TrackPath"), tracks);
    app::MainWindow& window = app.start();
    const QString workingCopy = window.state().document.workingCopy();
    // A path in slot 4 gives the season on screen some content, so that a replaced or emptied
    // season would show up in the byte comparison at the end.
    season::SaveIniValue(
        season::slotSection(4), QStringLiteral("TPath"), QStringLiteral("/tracks/kept.dat"), workingCopy);
    window.markSeasonUnchanged();
    const QByteArray before = readFileBytes(workingCopy);

    // No draw is set in this test, so the order of the files is not fixed. The message must name
    // t01.dat all the same.
    window.menuEntry(app::MenuEntry::RandomSeason)->trigger();
    const QStringList errors = errorBoxes(app.messages);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().startsWith(QStringLiteral("Error Nr: 380\n")), qPrintable(errors.first()));
    // The first file of the folder is named.
    QVERIFY2(errors.first().contains(QStringLiteral("Invalid property value: ") + tracks
                 + QStringLiteral("t01.dat: a season cannot store \"日\", \"本\"")),
        qPrintable(errors.first()));
    QVERIFY(errors.first().endsWith(QStringLiteral("Error Source: mnuRand_Click()")));
    // The path would show a new working copy, the bytes a season written halfway into the old one.
    // A refusal may do neither.
    QCOMPARE(window.state().document.workingCopy(), workingCopy);
    QCOMPARE(readFileBytes(workingCopy), before);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void SeasonToolsWindowTest::pointEditorWorksOnTheWorkingCopy()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    const QString season = window.state().document.workingCopy();
    // Each place takes two digits: "09", "10" and 24 times "00" make 52 characters for 26 places.
    // The editor shows them without the leading zero, as 9, 10 and 0.
    season::SaveIniValue(QStringLiteral("Misc"), QStringLiteral("Point"),
        QStringLiteral("0910") + QString(48, QLatin1Char('0')), season);
    QStringList shown;
    // The lambda stands in for showing the dialog and does the user's work in it. A QVERIFY that
    // fails inside leaves only the lambda, so the test function goes on after the trigger.
    toolsOf(window)->setShowDialog([&shown](QDialog& dialog) {
        auto* points = qobject_cast<game::ui::PointEditor*>(&dialog);
        QVERIFY(points);
        dialog.show();
        shown = points->boxTexts();
        points->pointEdit(2)->setText(QStringLiteral("5"));
        points->savePoints();
    });
    window.menuEntry(app::MenuEntry::PointEditor)->trigger();
    QCOMPARE(shown.mid(0, 3), (QStringList { "9", "10", "0" }));
    // pointEdit counts from 0, so index 2 is the third place. Its 5 is stored padded as "05", and
    // the 46 zeros left keep the length at 52.
    QCOMPARE(season::GetIniValue(QStringLiteral("Misc"), QStringLiteral("Point"), season),
        QStringLiteral("091005") + QString(46, QLatin1Char('0')));
}

void SeasonToolsWindowTest::resetWritesBackAndReloadsTheSlotShown()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    const QString season = window.state().document.workingCopy();
    season::SaveIniValue(season::slotSection(2), QStringLiteral("TPath"), QStringLiteral("/t/b.dat"), season);
    season::SaveIniValue(season::slotSection(2), QStringLiteral("QDriver"), QStringLiteral("Old"), season);
    // The values above went straight into the working copy, past the window. LoadSeason brings
    // them into the tree before the slot is shown.
    window.LoadSeason();
    showSlot(window, 2);
    QCOMPARE(trackDataBox(window, "txtQDriver")->text(), QStringLiteral("Old"));
    trackDataBox(window, "txtName")->setText(QStringLiteral("Typed"));

    QString nameWhenShown;
    toolsOf(window)->setShowDialog([&](QDialog& dialog) {
        QVERIFY(qobject_cast<game::ui::ResetRecordsDialog*>(&dialog));
        // The name is read from the working copy while the dialog is open. "Typed" was only
        // entered in the box, so finding it here shows that the page was written back before the
        // dialog came up, not after.
        nameWhenShown = slotValue(window, 2, "Name");
        dialog.findChild<QLineEdit*>(QStringLiteral("txtDriver"))->setText(QStringLiteral("Ann"));
        static_cast<game::ui::ResetRecordsDialog&>(dialog).resetRecords();
    });
    window.menuEntry(app::MenuEntry::ResetRecords)->trigger();

    QCOMPARE(nameWhenShown, QStringLiteral("Typed"));
    QCOMPARE(trackDataBox(window, "txtQDriver")->text(), QStringLiteral("Ann"));
    QCOMPARE(trackDataBox(window, "txtRTime")->text(), QStringLiteral("3:00.000"));
    QCOMPARE(trackDataBox(window, "txtName")->text(), QStringLiteral("Typed"));
    // Slot 2 is the one shown; 1 and 16 are the ends of the range and were given no track here,
    // yet they get the driver too.
    for (int slot : { 1, 2, 16 })
        QCOMPARE(slotValue(window, slot, "RDriver"), QStringLiteral("Ann"));
    // Leaving the slot keeps the new records.
    window.pageTabs()->setCurrentIndex(app::MainWindow::FileManagerTab);
    // Leaving the page writes its boxes into the slot. Had the page kept "Old" after the reset,
    // this would put it back over "Ann".
    QCOMPARE(slotValue(window, 2, "QDriver"), QStringLiteral("Ann"));
    QVERIFY(app.messages.shown.isEmpty());
}

void SeasonToolsWindowTest::openingAForeignSeasonConvertsIt()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    ForeignSeasonImage image = season9826Image();
    // Slot 1 gets its name and its path in the image. After the conversion they are seen as the
    // text of the node and as the occupied flag.
    image.putPadded(1, 0, 22, "Monza");
    image.putPadded(1, 274, 100, "/t/monza.dat");
    const QString set = app.scratch(QStringLiteral("old season.set"));
    writeFileBytes(set, image.bytes());

    window.ShowFiles(set);
    QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(window.windowTitle(), app::documentTitle(QStringLiteral("old season.set")));
    // The title shows the foreign file's name, but the document counts as untitled. That is what
    // makes the save below ask for a name, which the queued answer supplies.
    QVERIFY(window.state().document.isUntitled());
    QVERIFY(window.state().document.workingCopy().endsWith(QLatin1String("tmp.vls")));
    QCOMPARE(window.seasonTree()->slotNode(1)->text(0),
        season::ui::SeasonTree::occupiedSlotText(1, QStringLiteral("Monza")));
    QVERIFY(window.state().document.slotOccupied[0]);

    // Save asks for a name rather than writing over the foreign file.
    const QByteArray foreign = readFileBytes(set);
    const QString saved = app.scratch(QStringLiteral("converted.vls"));
    app.dialogs.saveAnswers << saved;
    window.saveSeason();
    QCOMPARE(readFileBytes(set), foreign);
    QVERIFY(season::SeasonDocument::isSeasonDocument(saved));
}

} // namespace velmora::test

// The Q_OBJECT class is defined in a .cpp, so the code that moc generates for it has to be
// included after the class. Without that include the meta-object would be missing at link time.
VELMORA_QTEST_MAIN(velmora::test::SeasonToolsWindowTest)
#include "season_tools_window_test.moc"
