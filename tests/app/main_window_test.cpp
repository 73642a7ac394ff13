// The layout of MainWindow: toolbar, menus, pages, status bar; the help window and the web entry.
#include "support/app_fixture.h"
#include "support/app_game.h"
#include "support/mnemonic_faults.h"
#include "support/qt_test_group/qt_test_group.h"

#include "app/help_window.h"
#include "app/menu_pics_page.h"
#include "app/shell_styles.h"
#include "season/ui/season_tree.h"
#include "season/ui/track_data_page.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>

namespace velmora::test {

// Tests of how entries and tab captions are made are content with build(); the others take
// start(), because they look at a window that has gone through its start-up. All of them create a
// fixture of their own, so a setting stored in one does not reach another.
class MainWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout();
    void captionsFitBesideTheTree_data();
    void captionsFitBesideTheTree();
    void toolbar();
    void menuEntries_data();
    void menuEntries();
    void everyMenuEntryHasAMnemonicOfItsOwn();
    void mnemonicsOfEachPageAreUnique_data();
    void mnemonicsOfEachPageAreUnique();
    void entriesOpenTheirWindows_data();
    void entriesOpenTheirWindows();
    void viewEntriesChangeTheFileListAndTheToolbars();
    void everyEntryIsBuiltOnce();
    void entriesByName_data();
    void entriesByName();
    void laterCommandsDisabled();
    void helpShowsContents();
    void webEntryFollowsSetting_data();
    void webEntryFollowsSetting();
    void menuPictures_data();
    void menuPictures();
};

void MainWindowTest::layout()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    QCOMPARE(window.objectName(), QStringLiteral("frmMain"));
    // At its smallest size; window_size_test covers the first size and the larger ones.
    QCOMPARE(window.minimumSize(), QSize(605, 452));
    window.resize(window.minimumSize());
    // The window is not shown here, so the layout requests posted by the resize would stay in the
    // queue. Sending them for all receivers settles the widths before the tree is measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(window.seasonTree()->objectName(), QStringLiteral("TreeView1"));
    QCOMPARE(window.seasonTree()->width(), 209);

    QTabWidget* tabs = window.pageTabs();
    const QStringList captions { "File Manager", "Track Data", "Menu Pics", "Misc Settings", "Lap Time Database" };
    const QStringList frames { "fraFileManager", "fraData", "fraTrackPic", "fraMisc", "fraLapTime" };
    QCOMPARE(tabs->count(), 5);
    // Caption and frame are checked by position, because a tab in the wrong place would still have
    // the right caption and frame somewhere.
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(tabs->tabText(i), captions.at(i));
        QCOMPARE(tabs->widget(i)->objectName(), frames.at(i));
    }
    QCOMPARE(window.statusPanel(1)->text(), QStringLiteral("Gp2 Velmora v1.6"));
    QCOMPARE(window.statusPanel(2)->text(), QStringLiteral("Gp2 Version:"));
    QCOMPARE(window.statusPanel(3)->text(), QStringLiteral("Gp2 Directory:"));
}

void MainWindowTest::captionsFitBesideTheTree_data()
{
    QTest::addColumn<qreal>("points");
    QTest::addColumn<qreal>("spacing"); // percent: narrower or wider fonts than this machine has
    // Three spacings by seven sizes give 21 rows. The sizes start at the lower limit of 6 pt,
    // where nothing may be taken off, and go up to 24 pt, where up to 36 half-point steps are
    // possible.
    for (const qreal spacing : { 60.0, 75.0, 100.0 }) {
        for (const qreal points : { 6.0, 7.0, 8.0, 9.0, 10.5, 13.0, 24.0 })
            QTest::addRow("%g pt, %g %%", points, spacing) << points << spacing;
    }
}

void MainWindowTest::captionsFitBesideTheTree()
{
    // The captions' font is the largest in half points, down to 6 pt, at which all five stand
    // beside the tree: what going down from the system font one half point at a time finds.
    QFETCH(qreal, points);
    QFETCH(qreal, spacing);
    // The font belongs to the whole application, so it has to be put back, or the tests that
    // follow would run with this row's font.
    const QFont before = QApplication::font();
    QFont font = before;
    font.setPointSizeF(points);
    font.setLetterSpacing(QFont::PercentageSpacing, spacing);
    QApplication::setFont(font);
    // The smallest window width less the width of the tree, both as checked in layout(), and less
    // 12: 384 pixels for the captions.
    const int room = 605 - 209 - 12;
    // A bare tab bar with the same five captions serves as the measure, so the expected size comes
    // from the fonts of the machine at hand and not from a fixed table.
    QTabBar reference;
    for (const char* caption : { "File Manager", "Track Data", "Menu Pics", "Misc Settings", "Lap Time Database" })
        reference.addTab(QLatin1String(caption));
    qreal expected = points;
    QFont tried = reference.font();
    // Half points are exact in floating point, so the loop ends at 6.0 and not just beside it:
    // from 7.0 it can go to 6.5 and 6.0 and then stops, even if the captions are still too wide. A
    // size that fits from the start is kept, 10.5 included.
    while (reference.sizeHint().width() > room && expected > 6.0) {
        expected -= 0.5;
        tried.setPointSizeF(expected);
        reference.setFont(tried);
    }
    {
        // Built after the application font was set, since the window picks the size for its tabs
        // from the font in force at that time.
        AppFixture app;
        const qreal shown = app.build().pageTabs()->tabBar()->font().pointSizeF();
        // Put back before the comparison, because a failing QCOMPARE leaves the function and the
        // last line would not be reached.
        QApplication::setFont(before);
        QCOMPARE(shown, expected);
    }
    QApplication::setFont(before);
}

void MainWindowTest::toolbar()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    struct Position {
        int position;
        app::ToolbarButton button;
        const char* key;
        const char* toolTip;
    };
    // Positions count from 1 and include the separators. Position 18 is left out, since its tool
    // tip depends on the settings; it is checked by itself at the end. These 14 buttons, that one
    // and the 8 separators add up to the 23 actions.
    const Position buttons[] = {
        { 1, app::ToolbarButton::New, "New", "New" },
        { 2, app::ToolbarButton::Open, "Open", "Open" },
        { 3, app::ToolbarButton::Save, "Save", "Save" },
        { 5, app::ToolbarButton::Import, "Import", "Import data from Gp2" },
        { 6, app::ToolbarButton::Export, "Export", "Export data to Gp2" },
        { 8, app::ToolbarButton::Gp2Edit, "Gp2Edit", "Add/Edit Gp2Edit file" },
        { 10, app::ToolbarButton::JamCheck, "JamCheck", "Jam Check" },
        { 11, app::ToolbarButton::Setup, "Setup", "CC Car Settings" },
        { 12, app::ToolbarButton::Backup, "Backup", "Backup a Track" },
        { 14, app::ToolbarButton::Home, "Home", "Goto default track directory" },
        { 15, app::ToolbarButton::Down, "Down", "Move track down one level" },
        { 16, app::ToolbarButton::Up, "Up", "Move track up one level" },
        { 20, app::ToolbarButton::Help, "Help", "Help" },
        { 22, app::ToolbarButton::Exit, "Exit", "Exit" },
    };
    QCOMPARE(window.toolbar()->actions().size(), 23);
    for (int separator : { 4, 7, 9, 13, 17, 19, 21, 23 })
        QVERIFY(window.toolbarPosition(separator)->isSeparator());
    for (const Position& b : buttons) {
        QAction* action = window.toolbarPosition(b.position);
        // The position and the button's enum value have to lead to the same action, so a button
        // moved along the bar without its enum value following is noticed.
        QCOMPARE(window.toolbarButton(b.button), action);
        QCOMPARE(action->objectName(), QString::fromLatin1(b.key));
        QCOMPARE(action->data().toString(), QString::fromLatin1(b.key));
        QCOMPARE(action->toolTip(), QString::fromLatin1(b.toolTip));
        QVERIFY(!action->icon().isNull());
    }
    // Its tool tip names the program it starts.
    QCOMPARE(window.toolbarPosition(18)->objectName(), QStringLiteral("Gp2"));
    QCOMPARE(window.toolbarButton(app::ToolbarButton::Gp2), window.toolbarPosition(18));
}

void MainWindowTest::menuEntries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    // A row without a shortcut gets an empty key sequence, and that is compared too: an entry that
    // gains a shortcut unnoticed fails its test.
    const auto row = [](const char* name, const char* caption, const QKeySequence& shortcut = {}) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption) << shortcut;
    };
    row("mnuNew", "&New", QKeySequence(Qt::CTRL | Qt::Key_N));
    row("mnuOpen", "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O));
    row("mnuSave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S));
    row("mnuSaveas", "Save &as...");
    row("mnuImport", "Data &from Gp2...", QKeySequence(Qt::CTRL | Qt::Key_F));
    row("mnuImpRec", "&Lap time data from .rec file...");
    row("mnuExport", "&Data to Gp2...", QKeySequence(Qt::CTRL | Qt::Key_D));
    row("mnuExpRec", "&Lap time data to .rec file...");
    row("mnuExit", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Undo and Redo are given as standard keys, which Qt turns into the keys of the platform, so
    // these rows hold on systems with different habits.
    row("mnuUndo", "&Undo", QKeySequence(QKeySequence::Undo));
    row("mnuRedo", "&Redo", QKeySequence(QKeySequence::Redo));
    row("mnuEdit_0", "&Gp2 Path...");
    row("mnuEdit_1", "&Default Track Path...");
    row("mnuEdit_2", "&Track Editor Path...");
    row("mnuEdit_4", "&Settings for \"Run Gp2\" Button...");
    row("mnuView_3", "&List");
    row("mnuView_4", "&Details");
    row("mnuView_5", "Lar&ge Icons");
    row("mnuView_7", "&Flat Toolbar");
    row("mnuRand", "&Random Season", QKeySequence(Qt::CTRL | Qt::Key_R));
    row("mnuPoint", "&Point Editor...", QKeySequence(Qt::CTRL | Qt::Key_P));
    row("mnuReset", "R&eset all records...");
    row("mnuJamCheck2", "&Jam Check...", QKeySequence(Qt::CTRL | Qt::Key_J));
    row("mnuTrackSettings", "&CC Car Settings...");
    row("mnuSetupFile2", "&Add Setup from File...");
    row("mnuNewSetup2", "&Create New Setup...");
    row("mnuEditQSetup2", "Edit &Qual Setup...");
    row("mnuEditRSetup2", "Edit &Race Setup...");
    row("mnuRemove2", "Re&move Setup");
    row("mnuBackup", "&Backup Track...", QKeySequence(Qt::CTRL | Qt::Key_B));
    row("mnuToolUninstall", "&Uninstall Track");
    row("mnuGp2Edit", "A&dd/Edit Gp2Edit File...");
    row("mnuHelp_0", "&Help...", QKeySequence(Qt::Key_F1));
    row("mnuHelp_2", "Gp2 Velmora on the &Web");
    row("mnuHelp_4", "A&bout...");
    row("mnuOpenFile", "&Edit Track...");
}

void MainWindowTest::menuEntries()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    AppFixture app;
    app::MainWindow& window = app.build();
    // Looked up by object name and not by enum value, so this also shows that the name leads to an
    // entry of the window.
    QAction* entry = namedEntry(window, name);
    QVERIFY(entry != nullptr);
    QCOMPARE(entry->text(), caption);
    QCOMPARE(entry->shortcut(), shortcut);
}

// Entries of `menu` (and of its submenus) without a mnemonic or sharing one with another entry.
void collectMnemonicFaults(const QString& where, const QList<QAction*>& actions, QStringList& faults)
{
    // One table for each call, so letters have to differ within one menu, while a submenu starts
    // afresh and may use the letters of its parent again.
    QHash<QChar, QString> taken;
    for (QAction* action : actions) {
        if (action->isSeparator())
            continue;
        const QChar letter = mnemonicOf(action->text());
        // The path down to the entry, such as "menu bar/&File/&New", so that a fault can be found
        // even if the same caption stands in two menus.
        const QString name = where + QLatin1Char('/') + action->text();
        // A numbered list has ten digits to give: "1&0 - ..." is its last, later numbers go without.
        static const QRegularExpression pastTheDigits(QStringLiteral("^1[1-9] - "));
        // "11 - ..." has no mnemonic and is passed over; "1&0 - ..." has the digit 0 and goes
        // through the duplicate check like any other. An entry found at fault is still followed
        // into its submenu, so one run lists the faults below it as well.
        if (letter.isNull() && !pastTheDigits.match(action->text()).hasMatch())
            faults << name + QStringLiteral(": no mnemonic");
        else if (letter.isNull())
            continue;
        else if (taken.contains(letter))
            faults << name + QStringLiteral(": shares ") + letter + QStringLiteral(" with ") + taken[letter];
        else
            taken.insert(letter, name);
        if (action->menu() != nullptr)
            collectMnemonicFaults(name, action->menu()->actions(), faults);
    }
}

void MainWindowTest::everyMenuEntryHasAMnemonicOfItsOwn()
{
    AppFixture app;
    const QString season = app.scratch(QStringLiteral("a.vls"));
    writeFileBytes(season, "[Track 1]\r\nTPath=\r\n");
    app::MainWindow& window = app.start(season); // the recent entries hold a file
    // Makes sure that the season did get into the recent entries, as the numbered captions are
    // among those to be checked.
    QVERIFY(window.menuEntry(app::MenuEntry::Recent1)->isVisible());
    QStringList faults;
    // The menu bar and the pop-up are collected in separate calls and may share letters, since
    // they are not open together. All faults go into one list and are reported at once.
    collectMnemonicFaults(QStringLiteral("menu bar"), window.menuBar()->actions(), faults);
    collectMnemonicFaults(QStringLiteral("pop-up"), window.popupMenu()->actions(), faults);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void MainWindowTest::mnemonicsOfEachPageAreUnique_data()
{
    // The page goes in as an int, which a test data column takes without registering the enum as a
    // meta type.
    QTest::addColumn<int>("page");
    QTest::newRow("File Manager") << int(app::MainWindow::FileManagerTab);
    QTest::newRow("Track Data") << int(app::MainWindow::TrackDataTab);
    QTest::newRow("Menu Pics") << int(app::MainWindow::MenuPicsTab);
    QTest::newRow("Misc Settings") << int(app::MainWindow::MiscSettingsTab);
    QTest::newRow("Lap Time Database") << int(app::MainWindow::LapTimeTab);
}

// Alt and a letter reaches one thing of the window as it is shown: a menu of the bar or a control of
// the page on screen.
void MainWindowTest::mnemonicsOfEachPageAreUnique()
{
    QFETCH(int, page);
    AppFixture app;
    app::MainWindow& window = app.start();
    window.show();
    // Both pages show the data of a slot, so slot 1 is put on screen first. The other pages are
    // checked as the start-up leaves them.
    if (page == app::MainWindow::TrackDataTab || page == app::MainWindow::MenuPicsTab)
        showSlot(window, 1);
    window.pageTabs()->setCurrentIndex(page);
    // Lets the page change take effect before the captions are gathered, since the check is about
    // the controls visible at this moment.
    QCoreApplication::processEvents();

    const QStringList faults = mnemonicFaults(window, window.menuBar()->actions());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// The windows an entry opens, by their names, while it runs: a modal one is closed again as soon
// as it shows, so that the entry's command can return.
QStringList windowsOpenedBy(QAction* entry, QStringList* faults = nullptr)
{
    // Names in the order they were seen: first the modal windows closed by the timer, then the
    // windows still visible once the command has returned.
    QStringList seen;
    QTimer closer;
    // A modal window runs an event loop of its own inside trigger(), and this timer fires there.
    // Without it, trigger() would not return. The lambda holds the locals by reference, which is
    // fine because the timer is stopped and destroyed before they are.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            seen << modal->objectName();
            // Read before the close, while the controls are still on screen. Windows that are not
            // modal are named in the result but not checked for mnemonics.
            if (faults != nullptr)
                *faults += mnemonicFaults(*modal, {});
            modal->close();
        }
    });
    // The timer repeats, so a second modal window opened by the same command is closed as well.
    closer.start(10);
    entry->trigger();
    closer.stop();
    // A window that is not modal lets trigger() return at once and is found here. The main window
    // is listed too if it is shown, so callers should look for a name in the list and not compare
    // the whole of it.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !seen.contains(window->objectName()))
            seen << window->objectName();
    }
    // Closes what the command left open, so it can't be taken for the result of a later call. The
    // main window stays, as the test still uses it.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() != QLatin1String("frmMain"))
            window->close();
    }
    return seen;
}

void MainWindowTest::entriesOpenTheirWindows_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("window");
    const std::pair<app::MenuEntry, const char*> rows[] = {
        { app::MenuEntry::ExportData, "frmExport" },
        { app::MenuEntry::ImportData, "frmImport" },
        { app::MenuEntry::PointEditor, "frmPoint" },
        { app::MenuEntry::ResetRecords, "frmReset" },
        { app::MenuEntry::DosSettings, "frmDosSettings" },
        { app::MenuEntry::Help, "frmHelp" },
        { app::MenuEntry::About, "frmAbout" },
    };
    // The window's name doubles as the row's name, so no two rows may open the same window.
    for (const auto& [entry, window] : rows)
        QTest::newRow(window) << static_cast<int>(entry) << QString::fromLatin1(window);
}

void MainWindowTest::entriesOpenTheirWindows()
{
    QFETCH(int, entry);
    QFETCH(QString, window);
    AppFixture app;
    // Some of these commands need a game directory, and trigger() does nothing on an entry that is
    // disabled.
    app.storeSetting(QStringLiteral("Gp2Path"), writeGame(app, QStringLiteral("gp2")));
    app::MainWindow& main = app.start();
    main.show();
    QStringList faults;
    const QStringList opened = windowsOpenedBy(main.menuEntry(static_cast<app::MenuEntry>(entry)), &faults);
    // "frmMain" is in the list as well, so the expected window just has to be among those seen.
    QVERIFY2(opened.contains(window), qPrintable(opened.join(QLatin1Char(' '))));
    // Alt and a letter reaches one control of the window.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // A command that put up a message on its way to its window fails here, even if the window did
    // open.
    QVERIFY2(app.messages.shown.isEmpty(), qPrintable(app.messages.texts().join(QLatin1Char('|'))));
}

void MainWindowTest::viewEntriesChangeTheFileListAndTheToolbars()
{
    AppFixture app;
    app::MainWindow& main = app.start();
    auto* list = main.findChild<QListView*>(QStringLiteral("lstFile"));
    QVERIFY(list != nullptr);
    // The list view is chosen after the large icons, so both steps are real changes, whatever view
    // the window starts with.
    main.menuEntry(app::MenuEntry::LargeIconsView)->trigger();
    QCOMPARE(list->viewMode(), QListView::IconMode);
    QVERIFY(main.menuEntry(app::MenuEntry::LargeIconsView)->isChecked());
    QVERIFY(!main.menuEntry(app::MenuEntry::ListView)->isChecked());
    // The three are one exclusive group, drawn as radio items.
    QVERIFY(main.menuEntry(app::MenuEntry::ListView)->actionGroup() != nullptr);
    QVERIFY(main.menuEntry(app::MenuEntry::ListView)->actionGroup()->isExclusive());
    main.menuEntry(app::MenuEntry::ListView)->trigger();
    QCOMPARE(list->viewMode(), QListView::ListMode);
    QVERIFY(!main.menuEntry(app::MenuEntry::LargeIconsView)->isChecked());
    // The chosen file view is stored under the key "ToolBar", in spite of that name; the toolbar's
    // own look is a separate entry, tested below.
    QCOMPARE(app.setting(QStringLiteral("ToolBar")).toInt(), static_cast<int>(track::FileView::List));

    // The starting look is read and not assumed. Two triggers have to lead away from it and back,
    // with the check mark following the toolbar.
    const bool flat = app::isFlatToolbar(main.toolbar());
    main.menuEntry(app::MenuEntry::FlatToolbar)->trigger();
    QCOMPARE(app::isFlatToolbar(main.toolbar()), !flat);
    QCOMPARE(main.menuEntry(app::MenuEntry::FlatToolbar)->isChecked(), !flat);
    main.menuEntry(app::MenuEntry::FlatToolbar)->trigger();
    QCOMPARE(app::isFlatToolbar(main.toolbar()), flat);
}

// The name an entry is known by: its own, or its submenu's for a submenu.
QString nameOf(const QAction* entry)
{
    // A submenu's entry is the action that its QMenu owns, and the name is set on the menu, so the
    // action's own name would not identify it.
    return entry->menu() != nullptr ? entry->menu()->objectName() : entry->objectName();
}

void MainWindowTest::everyEntryIsBuiltOnce()
{
    AppFixture app;
    app::MainWindow& window = app.build();
    // Sets drop duplicates: if two enum values led to the same action, or two actions had the same
    // name, the set would be smaller than the number of entries and the comparison after the loop
    // would fail.
    QSet<QAction*> entries;
    QSet<QString> names;
    // Counts through the enum by number, which needs its values to run from 0 without gaps up to
    // the count.
    for (int i = 0; i < app::kMenuEntryCount; ++i) {
        QAction* entry = window.menuEntry(static_cast<app::MenuEntry>(i));
        QVERIFY2(entry != nullptr, qPrintable(QString::number(i)));
        // An action that was created but put nowhere has no associated objects; the user could not
        // reach it, though the window would still return it.
        QVERIFY2(!entry->associatedObjects().isEmpty(), qPrintable(nameOf(entry))); // it stands in a menu
        QVERIFY2(!nameOf(entry).isEmpty(), qPrintable(QString::number(i)));
        entries.insert(entry);
        names.insert(nameOf(entry));
    }
    QCOMPARE(entries.size(), app::kMenuEntryCount);
    QCOMPARE(names.size(), app::kMenuEntryCount);
    // The buttons are checked the same way: each enum value needs an action, and that action has
    // to stand on the toolbar.
    for (int i = 0; i < app::kToolbarButtonCount; ++i) {
        QAction* button = window.toolbarButton(static_cast<app::ToolbarButton>(i));
        QVERIFY2(button != nullptr, qPrintable(QString::number(i)));
        QVERIFY(window.toolbar()->actions().contains(button));
    }
}

// Every entry the program reaches, by the name the help and the tests know it by.
void MainWindowTest::entriesByName_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("name");
    // Commands found both in the menu bar and in the pop-up are separate actions with separate
    // enum values, so their names have to differ: JamCheck is "mnuJamCheck2" and PopupJamCheck is
    // "mnuJamCheck". A new entry needs a row here, as nothing compares the length of this table
    // with the number of entries.
    const std::pair<app::MenuEntry, const char*> rows[] = {
        { app::MenuEntry::New, "mnuNew" },
        { app::MenuEntry::Undo, "mnuUndo" },
        { app::MenuEntry::Redo, "mnuRedo" },
        { app::MenuEntry::PutIntoSlot, "mnuPutIntoSlot" },
        { app::MenuEntry::Open, "mnuOpen" },
        { app::MenuEntry::Save, "mnuSave" },
        { app::MenuEntry::SaveAs, "mnuSaveas" },
        { app::MenuEntry::ImportData, "mnuImport" },
        { app::MenuEntry::ImportLapTimes, "mnuImpRec" },
        { app::MenuEntry::ExportData, "mnuExport" },
        { app::MenuEntry::ExportLapTimes, "mnuExpRec" },
        { app::MenuEntry::RecentSeparator, "mnuSep3" },
        { app::MenuEntry::Recent1, "mnuShortOpen_1" },
        { app::MenuEntry::Recent2, "mnuShortOpen_2" },
        { app::MenuEntry::Recent3, "mnuShortOpen_3" },
        { app::MenuEntry::Exit, "mnuExit" },
        { app::MenuEntry::GamePath, "mnuEdit_0" },
        { app::MenuEntry::TrackPath, "mnuEdit_1" },
        { app::MenuEntry::TrackEditorPath, "mnuEdit_2" },
        { app::MenuEntry::RunGp2Program, "mnuEdit_4" },
        { app::MenuEntry::DosSettings, "mnuDosSettings" },
        { app::MenuEntry::ListView, "mnuView_3" },
        { app::MenuEntry::DetailsView, "mnuView_4" },
        { app::MenuEntry::LargeIconsView, "mnuView_5" },
        { app::MenuEntry::FlatToolbar, "mnuView_7" },
        { app::MenuEntry::RandomSeason, "mnuRand" },
        { app::MenuEntry::PointEditor, "mnuPoint" },
        { app::MenuEntry::ResetRecords, "mnuReset" },
        { app::MenuEntry::JamCheck, "mnuJamCheck2" },
        { app::MenuEntry::CCSettings, "mnuTrackSettings" },
        { app::MenuEntry::SetupMenu, "mnuPCS" },
        { app::MenuEntry::SetupFromFile, "mnuSetupFile2" },
        { app::MenuEntry::NewSetup, "mnuNewSetup2" },
        { app::MenuEntry::EditQualSetup, "mnuEditQSetup2" },
        { app::MenuEntry::EditRaceSetup, "mnuEditRSetup2" },
        { app::MenuEntry::RemoveSetup, "mnuRemove2" },
        { app::MenuEntry::Backup, "mnuBackup" },
        { app::MenuEntry::Uninstall, "mnuToolUninstall" },
        { app::MenuEntry::Gp2Edit, "mnuGp2Edit" },
        { app::MenuEntry::Help, "mnuHelp_0" },
        { app::MenuEntry::WebSite, "mnuHelp_2" },
        { app::MenuEntry::About, "mnuHelp_4" },
        { app::MenuEntry::PopupJamCheck, "mnuJamCheck" },
        { app::MenuEntry::PopupCCSettings, "mnuCCCarSetup" },
        { app::MenuEntry::PopupSetupMenu, "mnuSetup" },
        { app::MenuEntry::PopupSetupFromFile, "mnuSetupFile" },
        { app::MenuEntry::PopupNewSetup, "mnuNewSetup" },
        { app::MenuEntry::PopupEditQualSetup, "mnuEditQSetup" },
        { app::MenuEntry::PopupEditRaceSetup, "mnuEditRSetup" },
        { app::MenuEntry::PopupRemoveSetup, "mnuRemove" },
        { app::MenuEntry::PopupBackup, "mnuPopBackup" },
        { app::MenuEntry::PopupUninstall, "mnuUninstall" },
        { app::MenuEntry::WriteChecksum, "mnuWriteChecksum" },
        { app::MenuEntry::ViewChecksum, "mnuViewChecksum" },
        { app::MenuEntry::EditTrack, "mnuOpenFile" },
        { app::MenuEntry::Rename, "mnuRename" },
        { app::MenuEntry::DeleteFile, "mnuDeleteFile" },
    };
    for (const auto& [entry, name] : rows)
        QTest::newRow(name) << static_cast<int>(entry) << QString::fromLatin1(name);
}

void MainWindowTest::entriesByName()
{
    QFETCH(int, entry);
    QFETCH(QString, name);
    AppFixture app;
    app::MainWindow& window = app.build();
    QAction* reached = window.menuEntry(static_cast<app::MenuEntry>(entry));
    QCOMPARE(nameOf(reached), name);
    // The name is the window's only object of that name, so the help and the tests find that entry.
    const QList<QObject*> named = window.findChildren<QObject*>(name);
    // Has to come before the first element is taken: with no match there would be none, and with
    // two it would be open which one a search by name finds.
    QCOMPARE(named.size(), 1);
    QObject* found = named.constFirst();
    // For a submenu the name belongs to the QMenu, so the search returns the menu and not its
    // action. Both branches are cast to QObject* to give the conditional one type.
    QCOMPARE(
        reached->menu() != nullptr ? static_cast<QObject*>(reached->menu()) : static_cast<QObject*>(reached), found);
}

void MainWindowTest::laterCommandsDisabled()
{
    AppFixture app;
    // With a game directory, so that only the missing commands hold them off.
    const QString gp2 = app.scratch(QStringLiteral("gp2"));
    // The contents don't matter to this test; a file of this name in the directory is enough for
    // the export to be enabled.
    writeFileBytes(gp2 + QStringLiteral("/gp2.exe"), "exe");
    app.storeSetting(QStringLiteral("Gp2Path"), gp2);
    app::MainWindow& window = app.start();
    // Nothing is selected in the file list yet and no track editor is configured.
    for (app::MenuEntry entry : { app::MenuEntry::CCSettings, app::MenuEntry::Backup, app::MenuEntry::Uninstall,
             app::MenuEntry::PopupCCSettings, app::MenuEntry::EditTrack })
        QVERIFY2(!window.menuEntry(entry)->isEnabled(), qPrintable(window.menuEntry(entry)->objectName()));
    // The toolbar has to agree with the menus: a command held back in one place must not be open
    // in the other.
    for (app::ToolbarButton button :
        { app::ToolbarButton::Setup, app::ToolbarButton::Backup, app::ToolbarButton::Up, app::ToolbarButton::Down })
        QVERIFY2(!window.toolbarButton(button)->isEnabled(), qPrintable(window.toolbarButton(button)->objectName()));
    // The counterpart to the disabled ones: export needs the game directory, and being enabled it
    // shows that the directory was accepted and is not what holds the others back.
    QVERIFY(window.menuEntry(app::MenuEntry::ExportData)->isEnabled());
    QVERIFY(window.toolbarButton(app::ToolbarButton::Export)->isEnabled());
    for (app::MenuEntry entry : { app::MenuEntry::New, app::MenuEntry::Open, app::MenuEntry::Save,
             app::MenuEntry::SaveAs, app::MenuEntry::Exit, app::MenuEntry::GamePath, app::MenuEntry::TrackPath,
             app::MenuEntry::TrackEditorPath, app::MenuEntry::RunGp2Program, app::MenuEntry::ListView,
             app::MenuEntry::FlatToolbar, app::MenuEntry::Help, app::MenuEntry::About })
        QVERIFY2(window.menuEntry(entry)->isEnabled(), qPrintable(window.menuEntry(entry)->objectName()));
    for (app::ToolbarButton button : { app::ToolbarButton::New, app::ToolbarButton::Open, app::ToolbarButton::Save,
             app::ToolbarButton::Home, app::ToolbarButton::Gp2, app::ToolbarButton::Help, app::ToolbarButton::Exit })
        QVERIFY2(window.toolbarButton(button)->isEnabled(), qPrintable(window.toolbarButton(button)->objectName()));
}

void MainWindowTest::helpShowsContents()
{
    AppFixture app;
    const QString help = app.programDir().file(QStringLiteral("help"));
    // The page has to be in the program's help directory, since the viewer is expected to load it
    // from there, as the comparison of its source shows.
    writeFileBytes(help + QStringLiteral("/index.html"), "<html><body><h1>Contents</h1></body></html>");
    app::MainWindow& window = app.start();
    window.toolbarButton(app::ToolbarButton::Help)->trigger();
    app::HelpWindow* viewer = window.helpWindow();
    QVERIFY(viewer != nullptr);
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->browser()->source(), QUrl::fromLocalFile(help + QStringLiteral("/index.html")));
    // The source alone would match even for a page that failed to load; the heading shows that the
    // text arrived.
    QVERIFY(viewer->browser()->toPlainText().contains(QStringLiteral("Contents")));
    // The menu entry shows the same window again.
    window.menuEntry(app::MenuEntry::Help)->trigger();
    // Counts the children of the window, so a second viewer would be noticed even if helpWindow()
    // went on returning the first.
    QCOMPARE(window.findChildren<app::HelpWindow*>().size(), 1);
}

void MainWindowTest::webEntryFollowsSetting_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("not set") << "" << false;
    // Blanks alone count as no address, although the setting exists.
    QTest::newRow("blank") << "  " << false;
    QTest::newRow("set") << "https://example.org/velmora" << true;
}

void MainWindowTest::webEntryFollowsSetting()
{
    QFETCH(QString, address);
    QFETCH(bool, enabled);
    AppFixture app;
    // The first row leaves the setting out altogether and does not store an empty one, so it
    // covers a program whose settings lack the key.
    if (!address.isEmpty())
        app.storeSetting(QStringLiteral("WebSite"), address);
    app::MainWindow& window = app.start();
    QCOMPARE(window.menuEntry(app::MenuEntry::WebSite)->isEnabled(), enabled);
}

void MainWindowTest::menuPictures_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QString>("shown");
    // Each box is half as wide and half as high as the picture made for it below: 640 x 480 goes
    // into 320 x 240, and 440 x 330 into 220 x 165.
    QTest::newRow("large") << 0 << QSize(320, 240) << "big.bmp";
    QTest::newRow("small") << 1 << QSize(220, 165) << "small.bmp";
}

void MainWindowTest::menuPictures()
{
    QFETCH(int, tab);
    QFETCH(QSize, box);
    QFETCH(QString, shown);
    AppFixture app;
    app::MainWindow& window = app.start();
    const QString big = app.scratch(QStringLiteral("big.bmp"));
    const QString small = app.scratch(QStringLiteral("small.bmp"));
    QVERIFY(QImage(640, 480, QImage::Format_RGB32).save(big, "BMP"));
    QVERIFY(QImage(440, 330, QImage::Format_RGB32).save(small, "BMP"));
    season::SlotData slot;
    slot.bPic = big;
    slot.sPic = small;
    // The paths are given to the Track Data page alone; the pictures page has to get them from
    // there.
    window.trackDataPage()->setSlotData(slot);

    app::MenuPicsPage* page = window.menuPicsPage();
    // Goes to the other tab first, because setting the index that is already current emits no
    // change signal. For tab 0 the order is 1, 0 and for tab 1 it is 0, 1, so the last step is a
    // real change in both rows.
    page->pictureTabs()->setCurrentIndex(1 - tab);
    page->pictureTabs()->setCurrentIndex(tab);
    QCOMPARE(page->pictureTabs()->tabText(tab),
        tab == 0 ? QStringLiteral("Lage Menu Picture") : QStringLiteral("Small Menu Picture"));
    QCOMPARE(page->pictureBox()->size(), box);
    // The path tells which of the two files was taken; the pixmap check after it shows that the
    // file could also be loaded.
    QCOMPARE(page->shownPicture(), app.scratch(shown));
    QVERIFY(!page->pictureBox()->pixmap().isNull());

    // A picture that cannot be loaded empties the box.
    writeFileBytes(tab == 0 ? big : small, "not a picture");
    // Called directly, since the file changed on disk while the tab stayed the same, and nothing
    // else would make the page read it again.
    page->showSelectedPicture();
    // The path is cleared together with the picture, so the page does not claim to show a file
    // that it could not load.
    QCOMPARE(page->shownPicture(), QString());
    QVERIFY(page->pictureBox()->pixmap().isNull());
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::MainWindowTest)
#include "main_window_test.moc"
