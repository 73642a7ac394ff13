// Changing the page of tabMain: which track commands each page allows, the slot written back when
// leaving for the File Manager, and the Misc page kept in step with the working copy.
#include "support/app_fixture.h"
#include "support/file_fixtures.h"
#include "support/qt_test_group/qt_test_group.h"

#include "app/welcome_dialog.h"
#include "game/ui/misc_settings_page.h"
#include "season/profile.h"
#include "season/ui/season_tree.h"
#include "season/ui/season_tree_commands.h"
#include "season/ui/track_data_page.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace velmora::test {

class PageSwitchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandsPerPage_data();
    void commandsPerPage();
    void upDownChangeOnlyOnFileManager();
    void editedNameSurvivesFileManager();
    void miscPageWrittenAndReloaded();
    void miscPageMadeWhenFirstShown();
    void trackDataPageMadeWhenFirstNeeded();
};

void PageSwitchTest::commandsPerPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("fileManagerOnly"); // mnuRand, Home
    QTest::addColumn<bool>("trackTools"); // CC settings, backup, jam check
    QTest::newRow("Track Data") << 1 << false << true;
    QTest::newRow("Menu Pics") << 2 << false << false;
    QTest::newRow("Misc Settings") << 3 << false << false;
    QTest::newRow("Lap Time Database") << 4 << false << false;
    QTest::newRow("File Manager") << 0 << true << true;
}

void PageSwitchTest::commandsPerPage()
{
    QFETCH(int, page);
    QFETCH(bool, fileManagerOnly);
    QFETCH(bool, trackTools);
    AppFixture app;
    app::MainWindow& window = app.start();
    // Arrive from another page, so that every row is a real change of page.
    window.pageTabs()->setCurrentIndex(page == 2 ? 3 : 2);
    window.pageTabs()->setCurrentIndex(page);

    const app::CommandGate& gate = window.gate();
    QCOMPARE(gate.allows(window.menuEntry(app::MenuEntry::RandomSeason), app::CommandGate::Page), fileManagerOnly);
    QCOMPARE(gate.allows(window.toolbarButton(app::ToolbarButton::Home), app::CommandGate::Page), fileManagerOnly);
    for (app::MenuEntry entry : { app::MenuEntry::CCSettings, app::MenuEntry::Backup, app::MenuEntry::JamCheck })
        QVERIFY2(gate.allows(window.menuEntry(entry), app::CommandGate::Page) == trackTools,
            qPrintable(window.menuEntry(entry)->objectName()));
    for (app::ToolbarButton button :
        { app::ToolbarButton::Setup, app::ToolbarButton::Backup, app::ToolbarButton::JamCheck })
        QVERIFY2(gate.allows(window.toolbarButton(button), app::CommandGate::Page) == trackTools,
            qPrintable(window.toolbarButton(button)->objectName()));
    // Home is connected: the page alone decides it.
    QCOMPARE(window.toolbarButton(app::ToolbarButton::Home)->isEnabled(), fileManagerOnly);
    // Backup is connected: with no file selected, only the Track Data page lets it run.
    QCOMPARE(window.menuEntry(app::MenuEntry::Backup)->isEnabled(), page == app::MainWindow::TrackDataTab);
}

void PageSwitchTest::upDownChangeOnlyOnFileManager()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    QAction* up = window.toolbarButton(app::ToolbarButton::Up);
    window.gate().set(up, app::CommandGate::Selection, true); // as a slot in the middle leaves it
    window.pageTabs()->setCurrentIndex(app::MainWindow::TrackDataTab);
    window.pageTabs()->setCurrentIndex(app::MainWindow::MiscSettingsTab);
    QVERIFY(window.gate().allows(up, app::CommandGate::Selection));
    window.pageTabs()->setCurrentIndex(app::MainWindow::FileManagerTab);
    QVERIFY(!window.gate().allows(up, app::CommandGate::Selection));
}

void PageSwitchTest::editedNameSurvivesFileManager()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    const QString workingCopy = window.state().document.workingCopy();
    // Slot 3 shown on Track Data, as a click on its node leaves it.
    window.state().document.currentSlot = 3;
    window.trackDataPage()->setEnabled(true);
    window.pageTabs()->setCurrentIndex(app::MainWindow::TrackDataTab);
    auto* name = window.trackDataPage()->findChild<QLineEdit*>(QStringLiteral("txtName"));
    QVERIFY(name != nullptr);
    name->clear();
    QTest::keyClicks(name, QStringLiteral("Hockenheim"));

    window.pageTabs()->setCurrentIndex(app::MainWindow::FileManagerTab);
    QCOMPARE(season::GetIniValue(QStringLiteral("Track 3"), QStringLiteral("Name"), workingCopy),
        QStringLiteral("Hockenheim"));
    QCOMPARE(window.state().document.currentSlot, 0);
    QCOMPARE(window.seasonTree()->currentItem(), window.seasonTree()->root());
    QCOMPARE(name->text(), QString());
    // Nothing else was written into another slot.
    QCOMPARE(season::GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), workingCopy), QString());
}

void PageSwitchTest::miscPageWrittenAndReloaded()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    const QString workingCopy = window.state().document.workingCopy();
    season::MiscSettings settings = window.miscSettingsPage()->settings();
    settings.year = 2003;
    window.miscSettingsPage()->setSettings(settings);
    window.pageTabs()->setCurrentIndex(app::MainWindow::LapTimeTab);
    QCOMPARE(season::GetIniValue(QStringLiteral("Misc"), QStringLiteral("Year"), workingCopy), QStringLiteral("2003"));
    QCOMPARE(window.miscSettingsPage()->settings().year, 2003);
}

void PageSwitchTest::miscPageMadeWhenFirstShown()
{
    // A season whose quick race length is out of range and whose aids are cut short: the page
    // made later shows what one made at the start would have shown.
    AppFixture app;
    const QString season = app.scratch(QStringLiteral("s.vls"));
    writeFileBytes(season, "[Track 1]\r\n[Misc]\r\nYear=2001\r\nQuick=5000\r\nAids=101\r\nCCFuel=1\r\n");
    app.welcome = [](app::WelcomeDialog& dialog) { dialog.reject(); };
    app::MainWindow& window = app.start(season);
    QVERIFY(!window.miscSettingsPageMade());
    const season::MiscSettings shown = window.miscSettings();
    QCOMPARE(shown.year, 2001);
    QCOMPARE(shown.quick, season::MiscSettings().quick);
    QCOMPARE(shown.aids, QStringLiteral("101") + QString(32, QLatin1Char('0')));
    QVERIFY(shown.ccFuel);
    QVERIFY(!window.hasUnsavedChanges());

    window.show();
    window.pageTabs()->setCurrentIndex(app::MainWindow::MiscSettingsTab);
    QVERIFY(window.miscSettingsPageMade());
    game::ui::MiscSettingsPage* page = window.miscSettingsPage();
    QVERIFY(page->isVisible());
    QCOMPARE(page->settings(), shown);
    QVERIFY(!window.hasUnsavedChanges());
    // Without a game folder its transfers stay off, as the start-up left them.
    QVERIFY(!page->exportButton()->isEnabled());
    QVERIFY(!page->importButton()->isEnabled());
}

void PageSwitchTest::trackDataPageMadeWhenFirstNeeded()
{
    AppFixture app;
    const QString season = app.scratch(QStringLiteral("s.vls"));
    writeFileBytes(season, "[Track 1]\r\nTPath=/t/monza.dat\r\nLaps=40\r\nName=Monza\r\nCountry=Italy\r\n");
    app.welcome = [](app::WelcomeDialog& dialog) { dialog.reject(); };
    app::MainWindow& window = app.start(season);
    window.show();
    QVERIFY(!window.trackDataPageMade());

    // Shown before any slot: empty and disabled, as the start left it, with its lists filled.
    window.pageTabs()->setCurrentIndex(app::MainWindow::TrackDataTab);
    QVERIFY(window.trackDataPageMade());
    season::ui::TrackDataPage* page = window.trackDataPage();
    QVERIFY(page->isVisible());
    QVERIFY(!page->isEnabled());
    QCOMPARE(page->nameBox()->text(), QString());
    QVERIFY(page->findChild<QComboBox*>(QStringLiteral("txtAdjectiv"))->count() > 0);
    QVERIFY(!page->jamCheckButton()->isEnabledTo(page)); // no game folder
    QVERIFY(page->saveQualButton()->isEnabledTo(page));

    // A slot's node fills it.
    window.treeCommands()->showNode(window.seasonTree()->slotNode(1));
    QVERIFY(page->isEnabled());
    QCOMPARE(page->nameBox()->text(), QStringLiteral("Monza"));
    QVERIFY(!window.hasUnsavedChanges());
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::PageSwitchTest)
#include "page_switch_test.moc"
