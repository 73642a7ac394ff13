// The help window: F1 opens the page of the window, page or dialog in use; Back, Forward and the
// contents; find in page; the size it is opened at.
#include "support/app_fixture.h"
#include "support/qt_test_group/qt_test_group.h"

#include "app/help_window.h"
#include "game/ui/misc_settings_page.h"
#include "game/ui/point_editor.h"
#include "game/ui/reset_records_dialog.h"
#include "laptime/ui/add_time_dialog.h"
#include "season/ui/season_tree.h"
#include "track/ui/file_list_view.h"
#include "track/ui/file_manager_pane.h"

#include <QAction>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QWindow>

#include <functional>
#include <memory>

namespace velmora::test {

namespace {

// Checks the help window in two ways: built directly on the help directory, for history, search,
// placement and size, and through the main window, where F1, the menu entry and the toolbar button
// decide which page opens. Tests that go through the main window call startWithHelp() before
// asking for help, so that the state points at the built pages. What was opened is read back from
// the browser's source, which pageOf() shortens to a bare file name. Tests that check keyboard
// focus or use search shortcuts first wait for the help window to become active.
QString builtHelpDir()
{
    return builtProgramDir() + QStringLiteral("/help");
}

QString pageOf(const app::HelpWindow* help)
{
    // Without a help window the result is an empty string, so a comparison fails instead of
    // crashing. A fragment is not part of the local file path: "main_window.html#help" gives
    // "main_window.html".
    return help == nullptr ? QString() : QFileInfo(help->browser()->source().toLocalFile()).fileName();
}

// The program's own pages, so the pages named by the help table are there.
app::MainWindow& startWithHelp(AppFixture& app)
{
    app::MainWindow& window = app.start();
    // Replaces the directory that start() left in the state, so it has to come after the start and
    // before help is first opened.
    window.state().helpDir = builtHelpDir();
    return window;
}

} // namespace

// Qt Test runs the slots in the order declared here, not in the order of the definitions below;
// none of them relies on an earlier one.
class HelpWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyTopicHasItsPage();
    void firstShownOverTheWindowItHelps();
    void f1OpensThePageInUse();
    void f1InAModalDialogKeepsTheHelpUsable();
    void menuAndButtonOpenTheContents();
    void backForwardAndContents();
    void missingPageShowsTheContents();
    void findHighlightsEveryMatch();
    void findStepsAndWraps();
    void findNothing();
    void remembersItsSize();
};

void HelpWindowTest::firstShownOverTheWindowItHelps()
{
    QWidget owner;
    owner.setGeometry(300, 200, 800, 600);
    owner.show();
    app::HelpWindow help(builtHelpDir());
    // The page does not matter here, only the position, so an empty name will do.
    help.showPage(QString(), &owner);
    // Frame geometry includes the title bar and borders, so whole windows are compared and not
    // just their contents.
    const QPoint offset = help.frameGeometry().center() - owner.frameGeometry().center();
    // The horizontal and vertical offsets are added up: 3 and 1 pass, 3 and 2 fail. The small
    // allowance covers rounding when the windows are centred.
    QVERIFY2(offset.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
}

void HelpWindowTest::everyTopicHasItsPage()
{
    const QStringList pages = app::helpTopicPages();
    // The lower bound keeps the loop below from passing on an empty or badly shortened list.
    QVERIFY(pages.size() >= 20);
    for (const QString& page : pages)
        QVERIFY2(QFileInfo::exists(builtHelpDir() + QLatin1Char('/') + page), qPrintable(page));
}

void HelpWindowTest::f1OpensThePageInUse()
{
    // One place to press F1 and the page expected there. The function runs once the main window is
    // up, because the widgets it looks for do not exist earlier.
    struct Row {
        const char* where;
        // The widget F1 is pressed in; dialogs it opens are kept in `dialog`.
        std::function<QWidget*(app::MainWindow&, std::unique_ptr<QDialog>& dialog, AppFixture& app)> target;
        const char* page;
    };
    const Row rows[] = {
        { "Add New Time",
            [](app::MainWindow& w, std::unique_ptr<QDialog>& d, AppFixture& app) -> QWidget* {
                d = std::make_unique<laptime::ui::AddTimeDialog>(
                    app.messages, w.state().lapTime, w.state().dataDir + QStringLiteral("/Time.lda"), &w);
                // show() returns at once, unlike exec(), so the test can go on to press the key.
                d->show();
                return d->findChild<QLineEdit*>(QStringLiteral("txtTrack"));
            },
            "dlg_add_time.html" },
        { "Point Editor",
            [](app::MainWindow& w, std::unique_ptr<QDialog>& d, AppFixture& app) -> QWidget* {
                d = std::make_unique<game::ui::PointEditor>(app.messages, w.state().document.workingCopy(), &w);
                d->show();
                return d->findChild<QLineEdit*>(QStringLiteral("txtPoint_3"));
            },
            "dlg_point_editor.html" },
        { "Reset Records, on the dialog itself",
            [](app::MainWindow& w, std::unique_ptr<QDialog>& d, AppFixture& app) -> QWidget* {
                d = std::make_unique<game::ui::ResetRecordsDialog>(
                    app.messages, w.state().document.workingCopy(), QDate(2024, 5, 1), &w);
                d->show();
                // The dialog itself receives the key here, where the two rows above use an edit
                // field inside the dialog.
                return d.get();
            },
            "dlg_reset_records.html" },
        { "Misc Settings bar",
            [](app::MainWindow& w, std::unique_ptr<QDialog>&, AppFixture&) -> QWidget* {
                // Brings the page to the front first; a widget on a hidden tab could not take the
                // focus.
                w.pageTabs()->setCurrentIndex(app::MainWindow::MiscSettingsTab);
                return w.miscSettingsPage()->findChild<QScrollBar*>(QStringLiteral("hscPGrip"));
            },
            "page_misc_settings.html" },
        { "season tree",
            [](app::MainWindow& w, std::unique_ptr<QDialog>&, AppFixture&) -> QWidget* { return w.seasonTree(); },
            "season_tree.html" },
        { "file list",
            [](app::MainWindow& w, std::unique_ptr<QDialog>&, AppFixture&) -> QWidget* {
                return w.fileManagerPane()->fileList();
            },
            "page_file_manager.html" },
        { "main toolbar",
            [](app::MainWindow& w, std::unique_ptr<QDialog>&, AppFixture&) -> QWidget* { return w.toolbar(); },
            "main_window.html" },
    };
    for (const Row& row : rows) {
        // A new fixture for each row, so a help page opened by one row cannot satisfy the next.
        AppFixture app;
        app::MainWindow& window = startWithHelp(app);
        // Declared after the fixture and so destroyed before it, while the parent window still
        // exists. In the opposite order the parent would delete the dialog and this pointer would
        // delete it a second time.
        std::unique_ptr<QDialog> dialog;
        QWidget* target = row.target(window, dialog, app);
        // findChild() gives null when an object name no longer matches; this stops the test before
        // the pointer is used. The rows are not Qt Test data rows, so each message has to carry
        // `where` to tell which one failed.
        QVERIFY2(target != nullptr, row.where);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_F1);
        QVERIFY2(window.helpWindow() != nullptr && window.helpWindow()->isVisible(), row.where);
        QVERIFY2(pageOf(window.helpWindow()) == QLatin1String(row.page),
            qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(row.where), pageOf(window.helpWindow()))));
    }
}

// Opens the help from a modal dialog and follows the owner of the help window: it belongs to the
// dialog while that is open and goes back to the main window when it closes.
void HelpWindowTest::f1InAModalDialogKeepsTheHelpUsable()
{
    AppFixture app;
    app::MainWindow& window = startWithHelp(app);
    auto* dialog = new game::ui::PointEditor(app.messages, window.state().document.workingCopy(), &window);
    // The dialog deletes itself after closing, which is why a plain pointer is used here and not a
    // unique_ptr as in the test above.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Modality has to be set before show(); on a visible window the change has no effect until it
    // is hidden and shown again.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    QTest::keyClick(dialog, Qt::Key_F1);
    app::HelpWindow* help = window.helpWindow();
    QVERIFY(help != nullptr);
    QCOMPARE(pageOf(help), QStringLiteral("dlg_point_editor.html"));
    // The modal dialog blocks every window but its own.
    QCOMPARE(help->windowHandle()->transientParent(), dialog->windowHandle());
    dialog->close();
    // Deletion on close is deferred to the event loop, which does not run in between, so the help
    // window has to change owners when the dialog closes and not when it is destroyed.
    QCOMPARE(help->windowHandle()->transientParent(), window.windowHandle());
    QVERIFY(help->isVisible());
}

void HelpWindowTest::menuAndButtonOpenTheContents()
{
    AppFixture app;
    app::MainWindow& window = startWithHelp(app);
    // A page with help of its own is in front and has the focus, so getting index.html shows that
    // both commands ignore the control in use.
    window.pageTabs()->setCurrentIndex(app::MainWindow::MiscSettingsTab);
    window.miscSettingsPage()->setFocus();
    for (QAction* command :
        { window.menuEntry(app::MenuEntry::Help), window.toolbarButton(app::ToolbarButton::Help) }) {
        command->trigger();
        QCOMPARE(pageOf(window.helpWindow()), QStringLiteral("index.html"));
        // Moves away from the contents, so that the second command has to bring them back itself.
        window.helpWindow()->showPage(QStringLiteral("page_lap_times.html"));
    }
    // The menu entry shows F1, which is the help of the control in use.
    QCOMPARE(window.menuEntry(app::MenuEntry::Help)->shortcut(), QKeySequence(Qt::Key_F1));
}

void HelpWindowTest::backForwardAndContents()
{
    app::HelpWindow help(builtHelpDir());
    // The first page starts the history, so there is nothing to go back or forward to yet.
    help.showContents();
    QCOMPARE(pageOf(&help), QStringLiteral("index.html"));
    QVERIFY(!help.backAction()->isEnabled());
    QVERIFY(!help.forwardAction()->isEnabled());

    help.showPage(QStringLiteral("page_lap_times.html"));
    // The history is now index, lap times, export, with export shown. Back twice leads to index,
    // and one Forward returns to lap times, still with export ahead.
    help.showPage(QStringLiteral("dlg_export.html"));
    QVERIFY(help.backAction()->isEnabled());
    help.backAction()->trigger();
    QCOMPARE(pageOf(&help), QStringLiteral("page_lap_times.html"));
    QVERIFY(help.forwardAction()->isEnabled());
    help.backAction()->trigger();
    QCOMPARE(pageOf(&help), QStringLiteral("index.html"));
    QVERIFY(!help.backAction()->isEnabled());
    help.forwardAction()->trigger();
    QCOMPARE(pageOf(&help), QStringLiteral("page_lap_times.html"));

    help.homeAction()->trigger();
    QCOMPARE(pageOf(&help), QStringLiteral("index.html"));
    // Home is a step of its own: Back returns to the page before it.
    help.backAction()->trigger();
    QCOMPARE(pageOf(&help), QStringLiteral("page_lap_times.html"));

    // The buttons stand in the window's toolbar, in this order.
    QCOMPARE(help.toolbar()->actions().mid(0, 3),
        (QList<QAction*> { help.backAction(), help.forwardAction(), help.homeAction() }));
    // Only the presence of the find action is checked, not its position.
    QVERIFY(help.toolbar()->actions().contains(help.findAction()));
}

void HelpWindowTest::missingPageShowsTheContents()
{
    app::HelpWindow help(builtHelpDir());
    help.showPage(QStringLiteral("no_such_page.html"));
    QCOMPARE(pageOf(&help), QStringLiteral("index.html"));
    // The part after # must not count as part of the file name; otherwise this page would be taken
    // as missing and the contents shown.
    help.showPage(QStringLiteral("main_window.html#help"));
    QCOMPARE(pageOf(&help), QStringLiteral("main_window.html"));
    QCOMPARE(help.browser()->source().fragment(), QStringLiteral("help"));
}

void HelpWindowTest::findHighlightsEveryMatch()
{
    app::HelpWindow help(builtHelpDir());
    help.showPage(QStringLiteral("main_window.html"));
    help.activateWindow();
    // A widget reports focus only in an active window, so the hasFocus() check below depends on
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(&help));
    QVERIFY(!help.findBar()->isVisible());

    QTest::keyClick(&help, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(help.findBar()->isVisible());
    QVERIFY(help.findBox()->hasFocus());

    // Typed key by key and without Enter: the search has to follow the text as it changes.
    QTest::keyClicks(help.findBox(), QStringLiteral("toolbar"));
    // Counted from the page itself, so edits to the help text do not break the test as long as the
    // word occurs at least twice.
    const qsizetype expected = help.browser()->toPlainText().count(QStringLiteral("toolbar"), Qt::CaseInsensitive);
    QVERIFY(expected >= 2);
    QCOMPARE(help.highlightedMatches(), int(expected));
    // Besides the highlights, one match is selected as the current one. Lower case is used because
    // the page may spell the word with a capital.
    QCOMPARE(help.browser()->textCursor().selectedText().toLower(), QStringLiteral("toolbar"));
    QCOMPARE(help.findStatus()->text(), QStringLiteral("%1 matches").arg(expected));

    // Escape closes the bar and takes the highlights away.
    QTest::keyClick(help.findBox(), Qt::Key_Escape);
    QVERIFY(!help.findBar()->isVisible());
    QCOMPARE(help.highlightedMatches(), 0);
}

void HelpWindowTest::findStepsAndWraps()
{
    app::HelpWindow help(builtHelpDir());
    help.showPage(QStringLiteral("main_window.html"));
    help.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&help));
    QTest::keyClick(&help, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(help.findBox(), QStringLiteral("toolbar"));
    const int matches = help.highlightedMatches();
    QVERIFY(matches >= 2);

    // Holds the start of the current match after each step; the first entry is the match selected
    // by typing.
    QList<int> starts { help.browser()->textCursor().selectionStart() };
    // Enter and F3 go on to the next match; after the last comes the first again.
    QTest::keyClick(help.findBox(), Qt::Key_Return);
    starts << help.browser()->textCursor().selectionStart();
    // Enter has made the first step, so F3 makes the remaining ones, including the wrap. With 3
    // matches it is pressed twice and the list gets 4 entries: first, second, third, first.
    for (int i = 2; i <= matches; ++i) {
        QTest::keyClick(&help, Qt::Key_F3);
        starts << help.browser()->textCursor().selectionStart();
    }
    // Stops before the last entry, which is the wrapped one and therefore smaller than the one
    // before it.
    for (int i = 1; i < matches; ++i)
        QVERIFY2(starts[i] > starts[i - 1], qPrintable(QString::number(i)));
    QCOMPARE(starts[matches], starts[0]);

    // Shift+F3 goes back, from the first match to the last one.
    QTest::keyClick(&help, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(help.browser()->textCursor().selectionStart(), starts[matches - 1]);
    QTest::keyClick(&help, Qt::Key_F3, Qt::ShiftModifier);
    // At least two matches were required above, so this index cannot become negative.
    QCOMPARE(help.browser()->textCursor().selectionStart(), starts[matches - 2]);
    // Stepping moves the selection only; the highlights stay on all matches.
    QCOMPARE(help.highlightedMatches(), matches);
}

void HelpWindowTest::findNothing()
{
    app::HelpWindow help(builtHelpDir());
    help.showPage(QStringLiteral("main_window.html"));
    // Opened by a direct call and not by Ctrl+F, so this test does not have to wait for an active
    // window.
    help.openFindBar();
    help.findBox()->setText(QStringLiteral("zzqx"));
    QVERIFY(!help.findNext());
    QCOMPARE(help.highlightedMatches(), 0);
    QCOMPARE(help.findStatus()->text(), QStringLiteral("Not found"));
    // A failed search must not leave a selection that looks like a match.
    QVERIFY(!help.browser()->textCursor().hasSelection());
}

void HelpWindowTest::remembersItsSize()
{
    QTemporaryDir home;
    // The registry is a file in a temporary directory, so no real settings are touched. It is
    // declared before the windows that keep a pointer to it and so outlives them.
    const harnix::Registry registry(home.filePath(QStringLiteral("registry.reg")));
    {
        app::HelpWindow help(builtHelpDir(), &registry);
        help.showContents();
        help.resize(520, 410);
        // The scope ends right after this, so the first window is closed and destroyed before the
        // second one reads the stored geometry.
        help.close();
    }
    QVERIFY(!registry.GetValue(harnix::HKEY_CURRENT_USER, app::settingsKey(), QStringLiteral("HelpWindowGeometry"))
                 .isEmpty());
    app::HelpWindow again(builtHelpDir(), &registry);
    // The second window is never shown: the size has to be restored by the constructor.
    QCOMPARE(again.size(), QSize(520, 410));
    // Without a store there is nothing to remember.
    app::HelpWindow plain(builtHelpDir());
    // The size without a stored one differs from 520 x 410, so the two cases cannot be confused.
    QCOMPARE(plain.size(), QSize(640, 520));
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::HelpWindowTest)
#include "help_window_test.moc"
