// The dialogs by keyboard: Escape closes each one without doing its command, wherever the focus
// is in it; Enter in a text box runs the default button. And each dialog's row of buttons: their
// captions, their order and the one default among them.
#include "support/app_fixture.h"
#include "support/mnemonic_faults.h"
#include "support/qt_test_group/qt_test_group.h"

#include "app/about_dialog.h"
#include "game/ui/dos_settings_dialog.h"
#include "game/ui/gp2edit_dialog.h"
#include "game/ui/point_editor.h"
#include "game/ui/reset_records_dialog.h"
#include "game/ui/restore_dialog.h"
#include "harnix/lap_time_store.h"
#include "laptime/ui/add_time_dialog.h"
#include "track/ui/cc_settings_dialog.h"
#include "track/ui/jam_check_dialog.h"
#include "workflow/ui/export_dialog.h"
#include "workflow/ui/import_dialog.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace velmora::test {

// Each test starts the application through an AppFixture and opens the dialogs on its main window.
// They are shown with show() and not exec(), so the test keeps control and can send keys and look
// at the widgets.
class DialogKeysTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Escape closes every dialog; Alt and a letter reaches one control of each.
    void escapeCloses();
    void enterRunsTheDefaultButton();
    void buttonRows();
};

// Takes the dialogs one after another, each made, shown, sent Escape and destroyed before the next
// is built.
void DialogKeysTest::escapeCloses()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    app::AppState& state = window.state();
    const QString workingCopy = state.document.workingCopy();
    // Functions that make the dialogs, not the dialogs themselves, so that just one exists at a
    // time. They capture by reference and must not outlive this function.
    const std::pair<const char*, std::function<QDialog*()>> dialogs[] = {
        { "frmAbout", [&] { return new app::AboutDialog(state.registry, &window); } },
        { "frmDosSettings",
            [&] { return new game::ui::DosSettingsDialog(state.file, state.registry, app.messages, &window); } },
        { "frmGP2Edit", [&] { return new game::ui::Gp2EditDialog(app.messages, workingCopy, &window); } },
        { "frmPoint", [&] { return new game::ui::PointEditor(app.messages, workingCopy, &window); } },
        { "frmReset",
            [&] { return new game::ui::ResetRecordsDialog(app.messages, workingCopy, QDate(2024, 1, 2), &window); } },
        { "frmAddTime",
            [&] {
                return new laptime::ui::AddTimeDialog(
                    app.messages, state.lapTime, state.dataDir + QStringLiteral("/Time.lda"), &window);
            } },
        { "frmJamCheck", [&] { return new track::ui::JamCheckDialog(&window); } },
        { "frmRestore", [&] { return new game::ui::RestoreDialog({}, state.gp2Dir, app.messages, &window); } },
    };
    for (const auto& [name, make] : dialogs) {
        // The window is the parent, but the pointer deletes the dialog at the end of each round. A
        // deleted child takes itself off its parent's list, so it is not deleted twice.
        std::unique_ptr<QDialog> dialog(make());
        QCOMPARE(dialog->objectName(), QLatin1String(name));
        // Set up before the key is sent, since a spy records just the signals that come after it
        // was made.
        QSignalSpy rejected(dialog.get(), &QDialog::rejected);
        dialog->show();
        // Alt and a letter reaches one control of the dialog.
        const QStringList clashes = mnemonicFaults(*dialog, {});
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
        // From a text box where the dialog has one, else from the dialog.
        auto* box = dialog->findChild<QLineEdit*>();
        // The cast gives both branches one type: QLineEdit* and QDialog* do not convert to each
        // other.
        QWidget* from = box != nullptr ? static_cast<QWidget*>(box) : dialog.get();
        from->setFocus();
        // The key goes to the text box, not to the dialog, so this also shows that the box passes
        // Escape on.
        QTest::keyClick(from, Qt::Key_Escape);
        QVERIFY2(!dialog->isVisible(), name);
        // A hidden dialog could have been accepted as well. One rejected() signal shows that it
        // was closed as cancelled, and just once.
        QVERIFY2(rejected.size() == 1, name);
    }
    QVERIFY(errorBoxes(app.messages).isEmpty());
}

// Follows Enter from the text box to its effect: the key is sent to the box, the dialog runs its
// default button, and the saved line is then counted in the store.
void DialogKeysTest::enterRunsTheDefaultButton()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    app::AppState& state = window.state();
    const QString store = state.dataDir + QStringLiteral("/Time.lda");
    laptime::ui::AddTimeDialog dialog(app.messages, state.lapTime, store, &window);
    dialog.show();
    auto* track = dialog.findChild<QLineEdit*>(QStringLiteral("txtTrack"));
    QVERIFY(track);
    QTest::keyClicks(track, QStringLiteral("Monza"));
    QTest::keyClick(track, Qt::Key_Return);
    // "&Save" ran: the dialog closed and the store holds the new line.
    QVERIFY(!dialog.isVisible());
    // Reads the store file itself, since a closed dialog alone would not show that the time was
    // saved.
    QCOMPARE(state.lapTime.RecCount(store), 1);
}

// Checks each row by where its buttons stand on the screen, not by the order in which they were
// created.
void DialogKeysTest::buttonRows()
{
    AppFixture app;
    app::MainWindow& window = app.start();
    app::AppState& state = window.state();
    const QString workingCopy = state.document.workingCopy();
    // What one dialog should look like. `buttons` and `captions` run in parallel, and the captions
    // include the "&" that marks the Alt letter.
    struct Row {
        const char* dialog;
        std::function<QDialog*()> make;
        Qt::Orientation orientation;
        QStringList buttons; // in their order along the row
        QStringList captions;
        QString defaultButton;
    };
    const Row rows[] = {
        { "frmAddTime",
            [&] {
                return new laptime::ui::AddTimeDialog(
                    app.messages, state.lapTime, state.dataDir + QStringLiteral("/Time.lda"), &window);
            },
            Qt::Horizontal, { "cmdSave", "cmdClose" }, { "&Save", "&Close" }, "cmdSave" },
        { "frmReset",
            [&] { return new game::ui::ResetRecordsDialog(app.messages, workingCopy, QDate(2024, 1, 2), &window); },
            Qt::Horizontal, { "cmdOK", "cmdCancel" }, { "&OK", "&Close" }, "cmdOK" },
        { "frmDosSettings",
            [&] { return new game::ui::DosSettingsDialog(state.file, state.registry, app.messages, &window); },
            Qt::Horizontal, { "cmdOK", "cmdCancel" }, { "OK", "Cancel" }, "cmdOK" },
        { "frmGP2Edit", [&] { return new game::ui::Gp2EditDialog(app.messages, workingCopy, &window); }, Qt::Horizontal,
            { "cmdSave", "cmdRemove", "cmdClose" }, { "&Save", "&Remove", "&Close" }, "cmdSave" },
        { "frmJamCheck", [&] { return new track::ui::JamCheckDialog(&window); }, Qt::Horizontal, { "cmdOK" }, { "OK" },
            "cmdOK" },
        { "frmCCSettings",
            [&] {
                return new track::ui::CCSettingsDialog(
                    app.messages, state.workDir(), state.dataDir + QStringLiteral("/none.dat"), &window);
            },
            Qt::Horizontal, { "cmdSave", "cmdClose" }, { "&Save", "&Close" }, "cmdSave" },
        { "frmImport",
            [&] {
                return new workflow::ui::ImportDialog({ app.messages, state.game, state.document, {} }, &window);
            },
            Qt::Vertical, { "cmdImport", "cmdCancel" }, { "Import", "Cancel" }, "cmdImport" },
        { "frmExport",
            [&] {
                return new workflow::ui::ExportDialog(
                    state.document, state.game, state.programDir, app.messages, state.file, &window);
            },
            Qt::Vertical, { "cmdExport", "cmdCancel" }, { "&Export", "&Cancel" }, "cmdExport" },
    };
    for (const Row& row : rows) {
        std::unique_ptr<QDialog> dialog(row.make());
        QCOMPARE(dialog->objectName(), QLatin1String(row.dialog));
        dialog->show();
        QStringList captions;
        // `along` is where the button before ended, in the direction of the row; `across` is the
        // position all buttons share in the other direction. -1 means no button yet, so a first
        // button at 0 still passes the test for being further along.
        int along = -1;
        int across = -1;
        for (const QString& name : row.buttons) {
            auto* button = dialog->findChild<QPushButton*>(name);
            QVERIFY2(button != nullptr, qPrintable(name));
            captions << button->text();
            // Positions are taken relative to the dialog, because buttons inside different
            // containers have coordinates that cannot be compared directly.
            const QPoint at = button->mapTo(dialog.get(), QPoint());
            const bool horizontal = row.orientation == Qt::Horizontal;
            // Each button after the one before it, all of them in one line.
            QVERIFY2((horizontal ? at.x() : at.y()) > along, qPrintable(name));
            QVERIFY2(across < 0 || (horizontal ? at.y() : at.x()) == across, qPrintable(name));
            // The far edge, not the start, so overlapping buttons fail too. In a horizontal row a
            // button at x 10 that is 80 wide sets 90, and the next must start beyond that.
            along = horizontal ? at.x() + button->width() : at.y() + button->height();
            across = horizontal ? at.y() : at.x();
        }
        QCOMPARE(captions, row.captions);
        QStringList defaults;
        // Looks at every push button in the dialog, not just those of the row, so a second default
        // elsewhere in it is found as well.
        for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->isDefault())
                defaults << button->objectName();
        }
        QCOMPARE(defaults, QStringList { row.defaultButton });
    }
    QVERIFY(errorBoxes(app.messages).isEmpty());
}

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::DialogKeysTest)
#include "dialog_keys_test.moc"
