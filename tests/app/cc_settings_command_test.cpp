// "&CC Car Settings..." in the main window: which entry opens the dialog, for which track.
#include "support/app_fixture.h"
#include "support/file_list_helpers.h"

#include "season/ui/track_data_page.h"
#include "support/cc_track_fixture.h"
#include "support/qt_test_group/qt_test_group.h"
#include "track/ui/cc_settings_dialog.h"
#include "track/ui/file_list_view.h"
#include "track/ui/file_manager_pane.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace velmora::test {

namespace {

// Writes a 19-byte info block over the start of the fixture track. It replaces as many bytes as it
// brings, so everything behind it keeps its offset, and the checksum is made last because it has
// to cover the changed bytes.
QByteArray ccTrack()
{
    QByteArray bytes = ccTrackBytes();
    const QByteArray block = "#GP2INFO|Name|Ring|";
    bytes.replace(0, block.size(), block);
    return withGp2Checksum(bytes);
}

// Looks only among the window's direct children. A dialog that is merely hidden would still be
// found, so null means that none was made or that it has been deleted.
track::ui::CCSettingsDialog* openDialog(const app::MainWindow& window)
{
    return window.findChild<track::ui::CCSettingsDialog*>(QString(), Qt::FindDirectChildrenOnly);
}

// The window after start-up, listing a folder with one track and a subfolder.
struct Started {
    // Must be declared before folder, whose initialiser calls it: members are built in the order
    // of declaration.
    AppFixture app;
    // Dropping the last character turns ".../tracks/x" into ".../tracks/", so file names can be
    // appended directly.
    QString folder = app.scratch(QStringLiteral("tracks/x")).chopped(1);
    app::MainWindow* window = nullptr;

    Started()
    {
        writeFileBytes(folder + QStringLiteral("ring.dat"), ccTrack());
        QDir().mkpath(folder + QStringLiteral("sub"));
        // Stored before start(), so that the window comes up already listing the folder.
        app.storeSetting(QStringLiteral("TrackPath"), folder);
        window = &app.start();
    }
    QAction* entry(app::MenuEntry name) const { return window->menuEntry(name); }
    QAction* setupButton() const { return window->toolbarButton(app::ToolbarButton::Setup); }
    // Fills in nothing but the path and brings the Track Data page to the front, where the
    // commands take the slot's track instead of the file list's selection.
    void showSlot(const QString& path) const
    {
        season::SlotData slot;
        slot.path = path;
        window->trackDataPage()->setSlotData(slot);
        window->pageTabs()->setCurrentIndex(app::MainWindow::TrackDataTab);
    }
};

} // namespace

class CCSettingsCommandTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theEntriesAreConnectedAndFollowTheSelection()
    {
        Started s;
        const app::CommandGate& gate = s.window->gate();
        const QList<QAction*> entries { s.entry(app::MenuEntry::PopupCCSettings), s.entry(app::MenuEntry::CCSettings),
            s.setupButton() };
        // Both the gate's rule and the action's own state are checked, so an entry that was never
        // tied to the selection fails here.
        for (QAction* entry : entries) {
            QVERIFY2(!gate.allows(entry, app::CommandGate::Selection), qPrintable(entry->objectName()));
            QVERIFY(!entry->isEnabled()); // nothing selected yet
        }
        select(s.window->fileManagerPane(), QStringLiteral("ring.dat"));
        for (QAction* entry : entries)
            QVERIFY2(entry->isEnabled(), qPrintable(entry->objectName()));
    }

    void eachEntryOpensTheDialogForTheSelectedTrack_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("pop-up") << QStringLiteral("mnuCCCarSetup");
        QTest::newRow("Tools") << QStringLiteral("mnuTrackSettings");
        QTest::newRow("toolbar") << QStringLiteral("Setup");
    }
    void eachEntryOpensTheDialogForTheSelectedTrack()
    {
        QFETCH(QString, entry);
        Started s;
        select(s.window->fileManagerPane(), QStringLiteral("ring.dat"));
        // The toolbar button is not a menu entry, so it is fetched through the fixture and the
        // other two by object name.
        QAction* action = entry == QLatin1String("Setup") ? s.setupButton() : namedEntry(*s.window, entry);
        action->trigger();
        track::ui::CCSettingsDialog* dialog = openDialog(*s.window);
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->trackPath(), s.folder + QStringLiteral("ring.dat"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QVERIFY(dialog->ccSetupPosition().has_value());
        // Opening must also be silent: a message shown on the way would fail the row even with the
        // dialog up.
        QVERIFY(s.app.messages.shown.isEmpty());

        // Closed, it goes, and its work files with it.
        const QString work = dialog->ccSetupWorkFile();
        // The path is taken while the dialog still exists, and the file must be there now for its
        // absence later to mean anything.
        QVERIFY(QFile::exists(work));
        dialog->closeButton()->click();
        // Deletion may wait for the event loop, which QTRY_VERIFY keeps turning until the dialog
        // is gone or the time runs out.
        QTRY_VERIFY(openDialog(*s.window) == nullptr);
        QVERIFY(!QFile::exists(work));
    }

    // Nothing is selected in the file list here, so the expected path is the one given to the
    // slot.
    void onTrackDataTheSlotsTrackIsTaken()
    {
        Started s;
        const QString path = s.folder + QStringLiteral("ring.dat");
        s.showSlot(path);
        s.setupButton()->trigger();
        track::ui::CCSettingsDialog* dialog = openDialog(*s.window);
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->trackPath(), path);
    }

    void thePopupAndTheButtonCheckTheFileFirst()
    {
        Started s;
        // A slot without a track: the button does nothing, not even a message.
        s.showSlot(QString());
        s.setupButton()->trigger();
        QVERIFY(openDialog(*s.window) == nullptr);
        QVERIFY(s.app.messages.shown.isEmpty());

        // The Tools entry opens without the checks, and the empty path fails to load.
        s.entry(app::MenuEntry::CCSettings)->trigger();
        QVERIFY(openDialog(*s.window) == nullptr);
        const QStringList errors = errorBoxes(s.app.messages);
        // No message had been shown up to the trigger above, so the single error box belongs to
        // the Tools entry.
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().endsWith(QLatin1String("Error Source: LoadPitStop()")));

        // On the File Manager page the pop-up entry opens only a selected .dat file, even where the
        // selection rule would let a folder through.
        s.window->pageTabs()->setCurrentIndex(app::MainWindow::FileManagerTab);
        select(s.window->fileManagerPane(), QStringLiteral("sub"));
        QAction* popup = s.entry(app::MenuEntry::PopupCCSettings);
        // Forces the rule open for the folder. trigger() does nothing on a disabled action, so
        // without this the test would never reach the entry's own check of the file.
        s.window->gate().set(popup, app::CommandGate::Selection, true);
        QVERIFY(popup->isEnabled());
        popup->trigger();
        QVERIFY(openDialog(*s.window) == nullptr);
        // Still the one error from the Tools entry: the pop-up turned the folder down without a
        // message.
        QCOMPARE(s.app.messages.shown.size(), 1);
    }
};

} // namespace velmora::test

VELMORA_QTEST_MAIN(velmora::test::CCSettingsCommandTest)
#include "cc_settings_command_test.moc"
