// Edit > DOS Settings... opens the dialog on the program's registry store.
#include "support/app_fixture.h"
#include "support/qt_test_group/qt_test_group.h"

#include "game/dos_settings.h"
#include "game/ui/dos_settings_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace velmora::test {

// Checks where the DOS settings entry sits in the Edit menu, and that its dialog reads from and
// writes to the program's registry store. The second test puts a command into the store, lets the
// dialog show and change it, and reads the store again. The modal dialog holds up trigger(), so
// the code that operates it is scheduled beforehand.
class DosSettingsCommandTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entrySitsInTheEditMenu();
    void entryOpensTheDialogOnTheStore();
};

void DosSettingsCommandTest::entrySitsInTheEditMenu()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    QAction* entry = window.menuEntry(app::MenuEntry::DosSettings);
    QCOMPARE(entry->text(), QStringLiteral("D&OS Settings..."));
    QVERIFY(entry->isEnabled());
    // Right below the setting of the "Run Gp2" button, in the Edit menu.
    const auto* menu = window.findChild<QMenu*>(QStringLiteral("mnuEditMenu"));
    QVERIFY(menu != nullptr);
    const QList<QAction*> edit = menu->actions();
    const qsizetype at = edit.indexOf(window.menuEntry(app::MenuEntry::RunGp2Program));
    // indexOf gives -1 for a missing action, and at + 1 would then point to the first entry of the
    // menu.
    QVERIFY(at >= 0);
    QCOMPARE(edit.value(at + 1), entry);
}

void DosSettingsCommandTest::entryOpensTheDialogOnTheStore()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    game::writeDosSettings(app.registry(), { QStringLiteral("/opt/dosbox/dosbox"), {}, {} });
    QString shown;
    bool seen = false;
    // Fires once the dialog's event loop runs, inside the trigger() below, so the captured locals
    // are still alive.
    QTimer::singleShot(0, &window, [&] {
        auto* dialog = qobject_cast<game::ui::DosSettingsDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        // Set only when the dialog was found, which tells a missing dialog from one with an empty
        // field.
        seen = true;
        shown = dialog->dosBoxCommandEdit()->text();
        dialog->dosBoxCommandEdit()->setText(QStringLiteral("dosbox-x"));
        dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    window.menuEntry(app::MenuEntry::DosSettings)->trigger();
    QVERIFY(seen);
    QCOMPARE(shown, QStringLiteral("/opt/dosbox/dosbox"));
    QCOMPARE(game::readDosSettings(app.registry()).command, QStringLiteral("dosbox-x"));
    QVERIFY(app.messages.shown.isEmpty());
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::DosSettingsCommandTest)
#include "dos_settings_command_test.moc"
