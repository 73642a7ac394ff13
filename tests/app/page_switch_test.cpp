// Changing the page of tabMain: which track commands each page allows, the slot written back when
// leaving for the File Manager, and the Misc page kept in step with the working copy.
#include "namespaces.h"
#include "support/app_fixture.h"

#include "game/ui/misc_settings_page.h"
#include "season/profile.h"
#include "season/ui/season_tree.h"
#include "season/ui/track_data_page.h"

#include <QLineEdit>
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
    MainWindow& window = app.start();
    // Arrive from another page, so that every row is a real change of page.
    window.tabMain()->setCurrentIndex(page == 2 ? 3 : 2);
    window.tabMain()->setCurrentIndex(page);

    const CommandGate& gate = window.gate();
    QCOMPARE(gate.allows(window.menuEntry(QStringLiteral("mnuRand")), CommandGate::Page), fileManagerOnly);
    QCOMPARE(gate.allows(window.toolbarButton(QStringLiteral("Home")), CommandGate::Page), fileManagerOnly);
    for (const char* name : { "mnuTrackSettings", "mnuBackup", "mnuJamCheck2" })
        QVERIFY2(gate.allows(window.menuEntry(QString::fromLatin1(name)), CommandGate::Page) == trackTools, name);
    for (const char* key : { "Setup", "Backup", "JamCheck" })
        QVERIFY2(gate.allows(window.toolbarButton(QString::fromLatin1(key)), CommandGate::Page) == trackTools, key);
    // Home is connected: the page alone decides it.
    QCOMPARE(window.toolbarButton(QStringLiteral("Home"))->isEnabled(), fileManagerOnly);
    // Backup is connected: with no file selected, only the Track Data page lets it run.
    QCOMPARE(window.menuEntry(QStringLiteral("mnuBackup"))->isEnabled(), page == MainWindow::TrackDataPageIndex);
}

void PageSwitchTest::upDownChangeOnlyOnFileManager()
{
    AppFixture app;
    MainWindow& window = app.start();
    QAction* up = window.toolbarButton(QStringLiteral("Up"));
    window.gate().set(up, CommandGate::Selection, true); // as a slot in the middle leaves it
    window.tabMain()->setCurrentIndex(MainWindow::TrackDataPageIndex);
    window.tabMain()->setCurrentIndex(MainWindow::MiscPage);
    QVERIFY(window.gate().allows(up, CommandGate::Selection));
    window.tabMain()->setCurrentIndex(MainWindow::FileManagerPage);
    QVERIFY(!window.gate().allows(up, CommandGate::Selection));
}

void PageSwitchTest::editedNameSurvivesFileManager()
{
    AppFixture app;
    MainWindow& window = app.start();
    const QString workingCopy = window.state().document.workingCopy();
    // Slot 3 shown on Track Data, as a click on its node leaves it.
    window.state().document.currentSlot = 3;
    window.fraData()->setEnabled(true);
    window.tabMain()->setCurrentIndex(MainWindow::TrackDataPageIndex);
    auto* name = window.fraData()->findChild<QLineEdit*>(QStringLiteral("txtName"));
    QVERIFY(name != nullptr);
    name->clear();
    QTest::keyClicks(name, QStringLiteral("Hockenheim"));

    window.tabMain()->setCurrentIndex(MainWindow::FileManagerPage);
    QCOMPARE(GetIniValue(QStringLiteral("Track 3"), QStringLiteral("Name"), workingCopy), QStringLiteral("Hockenheim"));
    QCOMPARE(window.state().document.currentSlot, 0);
    QCOMPARE(window.TreeView1()->currentItem(), window.TreeView1()->root());
    QCOMPARE(name->text(), QString());
    // Nothing else was written into another slot.
    QCOMPARE(GetIniValue(QStringLiteral("Track 1"), QStringLiteral("Name"), workingCopy), QString());
}

void PageSwitchTest::miscPageWrittenAndReloaded()
{
    AppFixture app;
    MainWindow& window = app.start();
    const QString workingCopy = window.state().document.workingCopy();
    MiscSettings settings = window.fraMisc()->settings();
    settings.year = 2003;
    window.fraMisc()->setSettings(settings);
    window.tabMain()->setCurrentIndex(MainWindow::LapTimePage);
    QCOMPARE(GetIniValue(QStringLiteral("Misc"), QStringLiteral("Year"), workingCopy), QStringLiteral("2003"));
    QCOMPARE(window.fraMisc()->settings().year, 2003);
}

} // namespace velmora::test

QTEST_MAIN(velmora::test::PageSwitchTest)
#include "page_switch_test.moc"
