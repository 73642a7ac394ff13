// The file manager pane inside the main window: the start-up listing and view, Home, the default
// track path, the View menu and Toolbar2, and the track commands its selection opens and closes.
#include "support/app_fixture.h"
#include "support/file_list_helpers.h"

#include "support/qt_test_group/qt_test_group.h"
#include "support/track_file_fixture.h"
#include "track/ui/file_list_view.h"
#include "track/ui/file_manager_pane.h"
#include "track/ui/track_info_panel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace velmora::test {

namespace {

QByteArray infoTrack(const QByteArray& name)
{
    QByteArray bytes = trackFileBytes();
    const QByteArray block = "#GP2INFO|Name|" + name + "|";
    bytes.replace(0, block.size(), block);
    return bytes;
}

// A folder of `tracks` tracks and one subfolder, beside the program directory.
QString trackFolder(AppFixture& app, const QString& name, int tracks)
{
    const QString dir = app.scratch(name + QStringLiteral("/sub/x")).chopped(6);
    for (int i = 1; i <= tracks; ++i)
        writeFileBytes(dir + QStringLiteral("/t%1.dat").arg(i, 2, 10, QLatin1Char('0')), infoTrack("T"));
    return dir + QLatin1Char('/');
}

} // namespace

class FileManagerWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startListsTheTrackPath();
    void storedViewAndViewButtons();
    void home();
    void defaultTrackPath();
    void trackCommandsFollowTheSelection();
    void randomSeasonNeedsSixteenTracks_data();
    void randomSeasonNeedsSixteenTracks();
    void popupCommands();
    void popupFromTheKeyboard_data();
    void popupFromTheKeyboard();
};

void FileManagerWindowTest::startListsTheTrackPath()
{
    AppFixture app;
    const QString tracks = trackFolder(app, QStringLiteral("tracks"), 2);
    app.storeSetting(QStringLiteral("TrackPath"), tracks);
    app::MainWindow& window = app.start();
    track::ui::FileManagerPane* pane = window.fileManagerPane();
    QCOMPARE(pane->parentWidget(), window.fileManagerFrame());
    QCOMPARE(window.state().currentDir, tracks);
    QCOMPARE(rows(pane), (QStringList { "sub", "t01.dat", "t02.dat" }));
    QCOMPARE(pane->pathLabel()->text(), tracks);
    QVERIFY(tracks.startsWith(pane->driveBox()->currentData().toString()));
    QVERIFY(!pane->trackInfoPanel()->isEnabled());
    QVERIFY(app.messages.shown.isEmpty());
}

void FileManagerWindowTest::storedViewAndViewButtons()
{
    AppFixture app;
    app.storeSetting(QStringLiteral("ToolBar"), 4);
    app::MainWindow& window = app.start();
    track::ui::FileManagerPane* pane = window.fileManagerPane();
    QCOMPARE(pane->fileList()->view(), track::FileView::Details);
    QVERIFY(pane->toolbarButton(QStringLiteral("Details"))->isChecked());

    pane->toolbarButton(QStringLiteral("Large"))->trigger();
    QCOMPARE(pane->fileList()->view(), track::FileView::LargeIcons);
    QVERIFY(window.menuEntry(app::MenuEntry::LargeIconsView)->isChecked());
    QVERIFY(!window.menuEntry(app::MenuEntry::DetailsView)->isChecked());
    QCOMPARE(app.setting(QStringLiteral("ToolBar")).toInt(), 5);

    window.menuEntry(app::MenuEntry::ListView)->trigger();
    QCOMPARE(pane->fileList()->view(), track::FileView::List);
    QVERIFY(pane->toolbarButton(QStringLiteral("List"))->isChecked());
    QVERIFY(!pane->toolbarButton(QStringLiteral("Large"))->isChecked());
}

void FileManagerWindowTest::home()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    track::ui::FileManagerPane* pane = window.fileManagerPane();
    const QString tracks = trackFolder(app, QStringLiteral("home"), 1);
    app.storeSetting(QStringLiteral("TrackPath"), tracks);
    window.state().currentDir = QStringLiteral("/");
    pane->UpOneLevel();
    QVERIFY(!pane->toolbarButton(QStringLiteral("Up"))->isEnabled());

    window.toolbarButton(app::ToolbarButton::Home)->trigger();
    QCOMPARE(window.state().currentDir, tracks);
    QCOMPARE(rows(pane), (QStringList { "sub", "t01.dat" }));
    QVERIFY(pane->toolbarButton(QStringLiteral("Up"))->isEnabled());
}

void FileManagerWindowTest::defaultTrackPath()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    const QString tracks = trackFolder(app, QStringLiteral("chosen"), 1);
    app.dialogs.folderAnswers << tracks.chopped(1);
    window.menuEntry(app::MenuEntry::TrackPath)->trigger();
    QCOMPARE(app.setting(QStringLiteral("TrackPath")), tracks);
    QCOMPARE(window.state().currentDir, tracks);
    QCOMPARE(rows(window.fileManagerPane()), (QStringList { "sub", "t01.dat" }));
    QVERIFY(!window.state().suppressDriveListing);
}

void FileManagerWindowTest::trackCommandsFollowTheSelection()
{
    AppFixture app;
    const QString tracks = trackFolder(app, QStringLiteral("tracks"), 1);
    writeFileBytes(tracks + QStringLiteral("broken.dat"), "no track");
    app.storeSetting(QStringLiteral("TrackPath"), tracks);
    app::MainWindow& window = app.start();
    track::ui::FileManagerPane* pane = window.fileManagerPane();
    const app::CommandGate& gate = window.gate();
    const QList<QObject*> entries { window.menuEntry(app::MenuEntry::JamCheck),
        window.menuEntry(app::MenuEntry::CCSettings), window.menuEntry(app::MenuEntry::Backup),
        window.menuEntry(app::MenuEntry::Uninstall), window.findChild<QMenu*>(QStringLiteral("mnuPCS"))->menuAction(),
        window.findChild<QMenu*>(QStringLiteral("mnuSetup"))->menuAction(),
        window.toolbarButton(app::ToolbarButton::JamCheck), window.toolbarButton(app::ToolbarButton::Setup),
        window.toolbarButton(app::ToolbarButton::Backup) };
    const auto allowed = [&](bool expected) {
        for (QObject* entry : entries) {
            if (gate.allows(entry, app::CommandGate::Selection) != expected)
                return false;
        }
        return true;
    };
    QVERIFY(allowed(false)); // nothing selected yet

    select(pane, QStringLiteral("t01.dat"));
    QVERIFY(allowed(true));
    select(pane, QStringLiteral("sub"));
    QVERIFY(allowed(false));
    select(pane, QStringLiteral("t01.dat"));
    select(pane, QStringLiteral("broken.dat"));
    QVERIFY(allowed(false));

    // The Track Data page works on its slot; the file list's selection does not close its tools there.
    window.pageTabs()->setCurrentIndex(app::MainWindow::TrackDataTab);
    for (int i = 0; i < 3; ++i)
        QVERIFY(gate.allows(entries.at(i), app::CommandGate::Selection));
    QVERIFY(!gate.allows(entries.at(3), app::CommandGate::Selection));
    window.pageTabs()->setCurrentIndex(app::MainWindow::FileManagerTab);
    QVERIFY(allowed(false));
}

void FileManagerWindowTest::randomSeasonNeedsSixteenTracks_data()
{
    QTest::addColumn<int>("tracks");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("16") << 16 << true;
    QTest::newRow("15") << 15 << false;
}

void FileManagerWindowTest::randomSeasonNeedsSixteenTracks()
{
    QFETCH(int, tracks);
    QFETCH(bool, allowed);
    AppFixture app;
    app.storeSetting(QStringLiteral("TrackPath"), trackFolder(app, QStringLiteral("many"), tracks));
    app::MainWindow& window = app.start();
    QAction* random = window.menuEntry(app::MenuEntry::RandomSeason);
    QCOMPARE(window.gate().allows(random, app::CommandGate::Selection), allowed);
    QCOMPARE(random->isEnabled(), allowed);
}

void FileManagerWindowTest::popupCommands()
{
    AppFixture app;
    const QString tracks = trackFolder(app, QStringLiteral("tracks"), 2);
    app.storeSetting(QStringLiteral("TrackPath"), tracks);
    app::MainWindow& window = app.start();
    track::ui::FileManagerPane* pane = window.fileManagerPane();
    for (app::MenuEntry entry : { app::MenuEntry::Rename, app::MenuEntry::DeleteFile })
        QVERIFY(window.gate().open(window.menuEntry(entry)));
    QVERIFY(window.menuEntry(app::MenuEntry::Rename)->isEnabled());

    select(pane, QStringLiteral("t02.dat"));
    window.menuEntry(app::MenuEntry::DeleteFile)->trigger();
    QCOMPARE(app.messages.texts(), QStringList { "Are you sure you want to delete this file?" });
    QVERIFY(!QFile::exists(tracks + QStringLiteral("t02.dat")));
    QCOMPARE(rows(pane), (QStringList { "sub", "t01.dat" }));
    QCOMPARE(pane->selectedText(), QStringLiteral("t01.dat"));
}

void FileManagerWindowTest::popupFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("shown");
    const int none = static_cast<int>(Qt::NoModifier);
    const int shift = static_cast<int>(Qt::ShiftModifier);
    QTest::newRow("Menu key") << static_cast<int>(Qt::Key_Menu) << none << QStringLiteral("t02.dat") << true;
    QTest::newRow("Shift+F10") << static_cast<int>(Qt::Key_F10) << shift << QStringLiteral("t02.dat") << true;
    // The menu's commands are for tracks; a folder gets none, as with the right button.
    QTest::newRow("Menu key on a folder") << static_cast<int>(Qt::Key_Menu) << none << QStringLiteral("sub") << false;
    QTest::newRow("F10 alone") << static_cast<int>(Qt::Key_F10) << none << QStringLiteral("t02.dat") << false;
}

void FileManagerWindowTest::popupFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, selected);
    QFETCH(bool, shown);
    AppFixture app;
    const QString tracks = trackFolder(app, QStringLiteral("tracks"), 2);
    app.storeSetting(QStringLiteral("TrackPath"), tracks);
    app::MainWindow& window = app.start();
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    track::ui::FileManagerPane* pane = window.fileManagerPane();
    select(pane, selected);
    track::ui::FileListView* list = pane->fileList();
    list->setFocus();

    // Looked for once the key has been handled, inside the menu's own loop should it run one.
    QWidget* popup = nullptr;
    QPoint at;
    QTimer::singleShot(0, &window, [&] {
        popup = QApplication::activePopupWidget();
        if (popup != nullptr) {
            at = popup->pos();
            popup->close();
        }
    });
    QTest::keyClick(list, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
    QCoreApplication::processEvents();
    if (!shown) {
        QCOMPARE(popup, nullptr);
        return;
    }
    QCOMPARE(popup, window.popupMenu());
    // At the selected item, not wherever the pointer happens to be.
    const QRect item = list->visualRect(list->model()->index(list->selectedRow(), 0));
    QCOMPARE(at, list->viewport()->mapToGlobal(item.bottomLeft()));
    QVERIFY(!window.popupMenu()->isVisible());
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::FileManagerWindowTest)
#include "file_manager_window_test.moc"
