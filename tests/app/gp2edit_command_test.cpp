// "A&dd/Edit Gp2Edit File..." and the "Gp2Edit" button of the main window.
#include "support/app_fixture.h"
#include "support/qt_test_group/qt_test_group.h"

#include "game/ui/misc_settings_page.h"
#include "season/profile.h"

#include <QTest>

namespace velmora::test {

class Gp2EditCommandTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entries_data();
    void entries();
};

void Gp2EditCommandTest::entries_data()
{
    QTest::addColumn<bool>("toolbar");
    QTest::newRow("mnuGp2Edit") << false;
    QTest::newRow("Gp2Edit button") << true;
}

void Gp2EditCommandTest::entries()
{
    QFETCH(bool, toolbar);
    AppFixture app;
    app::MainWindow& window = app.start();
    QAction* entry
        = toolbar ? window.toolbarButton(app::ToolbarButton::Gp2Edit) : window.menuEntry(app::MenuEntry::Gp2Edit);
    QVERIFY(entry->isEnabled()); // no game directory is needed
    app.messages.shown.clear();
    app.dialogs.requests.clear();

    season::MiscSettings settings = window.miscSettingsPage()->settings();
    settings.year = 2003;
    window.miscSettingsPage()->setSettings(settings);
    entry->trigger(); // the file dialog is cancelled

    QCOMPARE(app.dialogs.requests.size(), 1);
    QCOMPARE(app.dialogs.requests.first().title, QStringLiteral("Gp2Edit Dos Patch File"));
    QCOMPARE(app.dialogs.requests.first().owner, &window);
    // The page went into the working copy first.
    QCOMPARE(season::GetIniValue(QStringLiteral("Misc"), QStringLiteral("Year"), window.state().document.workingCopy()),
        QStringLiteral("2003"));
    QVERIFY(app.messages.shown.isEmpty());
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::Gp2EditCommandTest)
#include "gp2edit_command_test.moc"
