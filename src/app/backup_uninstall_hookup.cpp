/*
 * Carries out the backup, checksum and uninstall commands of the main window and connects them to
 * its menu and toolbar entries. An entry's triggered signal calls a plain function that takes the
 * window and reads the selection and the shared AppState afresh at each call. A command that finds
 * no track to work on returns without a message. Backup and uninstall work inside a block that
 * holds a busy cursor and a ProgressShown, and tell their result once that block has closed both.
 */
#include "app/backup_uninstall_hookup.h"

#include "app/main_window.h"
#include "app/settings_keys.h"
#include "controls/busy_cursor.h"
#include "game/write_checksum.h"
#include "harnix/file_tools.h"
#include "harnix/messages.h"
#include "season/ui/track_data_page.h"
#include "track/checksum_view.h"
#include "track/file_panel_kind.h"
#include "track/track_backup.h"
#include "track/track_uninstall.h"
#include "track/ui/file_manager_pane.h"
#include "track/ui/progress_window.h"

#include <QAction>
#include <QTabWidget>

#include <optional>

namespace velmora::app {

namespace {

// The progress window for the time one command runs; it goes when the command ends, also after
// an error.
class ProgressShown {
public:
    ProgressShown(QWidget* owner, const QString& caption)
        : m_window(owner)
    {
        // The command runs as a plain call after this, so the window is painted here rather than
        // left to the event loop.
        m_window.setWindowTitle(caption);
        m_window.show();
        m_window.repaintNow();
    }
    ~ProgressShown() { m_window.close(); }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;

    track::TrackProgress report()
    {
        // The returned callback points to this object and must not be used after it has gone.
        return [this](int percent, const QString& text, const QString& fileName) {
            m_window.setProgress(percent);
            m_window.setText(text);
            m_window.setFileName(fileName);
            m_window.repaintNow();
        };
    }

private:
    track::ui::ProgressWindow m_window;
};

// The track file selected in the file manager, "" when the selection is no track.
QString selectedTrack(const MainWindow& window)
{
    // The key is taken only while the pane shows tracks; callers read the empty result as nothing
    // to do. Which page is in front is not checked here.
    const track::ui::FileManagerPane* pane = window.fileManagerPane();
    if (pane->FilePanelKind() != static_cast<int>(track::FilePanel::Track))
        return {};
    return pane->selectedKey();
}

struct BackupChoice {
    QString track;
    QString proposedName;
};

// The File Manager page backs up the selected track, the Track Data page its slot's track.
std::optional<BackupChoice> trackToBackUp(const MainWindow& window)
{
    // Both pages yield a path and a name to propose in the save dialog; an empty path or any other
    // page gives nullopt, which ends the command.
    switch (window.pageTabs()->currentIndex()) {
    case MainWindow::FileManagerTab: {
        const QString track = selectedTrack(window);
        if (track.isEmpty())
            return std::nullopt;
        return BackupChoice { track, track::proposedZipName(window.fileManagerPane()->selectedText()) };
    }
    case MainWindow::TrackDataTab: {
        const QString track = window.trackDataPage()->slotData().path;
        if (track.isEmpty())
            return std::nullopt;
        return BackupChoice { track,
            track::proposedZipName(harnix::FileTools::GetFilePart(track, harnix::GetFileName)) };
    }
    default:
        return std::nullopt;
    }
}

void connectEntry(MainWindow& window, QAction* entry, void (*command)(MainWindow&))
{
    // The window is the context object, so the connection ends with it and the lambda's reference
    // is not used afterwards.
    QObject::connect(entry, &QAction::triggered, &window, [&window, command] { command(window); });
}

} // namespace

void backupCommand(MainWindow& window)
{
    const std::optional<BackupChoice> choice = trackToBackUp(window);
    if (!choice)
        return;
    AppState& state = window.state();
    const QString zipPath = state.file.ShowSave(QStringLiteral("Zip Files (*.Zip)|*.zip|"), QStringLiteral("zip"),
        &window, QString(), QStringLiteral("Create Zip File"), choice->proposedName);
    // An empty path ends the command before the jam question is asked and before anything is
    // packed.
    if (zipPath.isEmpty())
        return;
    const bool withGameJams
        = state.messages.show(QStringLiteral("Do you want to backup the oridginal Gp2 Jam files?"),
              harnix::programTitle(), harnix::Messages::Icon::None, harnix::Messages::Buttons::YesNo)
        == harnix::Messages::Answer::Yes;

    // Declared outside the block so that it outlives the progress window. It stays empty when
    // BackupTrack() throws a RuntimeError, which is how the check below knows of the failure.
    // Another kind of exception leaves the function, and the destructors still close the window
    // and end the busy cursor.
    std::optional<track::BackupReport> report;
    {
        // Destroyed in reverse order: the progress window closes first, then the busy cursor ends.
        const controls::BusyCursor busy;
        ProgressShown progress(&window, zipPath);
        try {
            report = track::BackupTrack(
                choice->track, zipPath, withGameJams, { state.programDir, state.gp2Dir }, progress.report());
        } catch (const harnix::RuntimeError&) {
            // Told below, once the progress window has gone.
        }
    }
    if (!report) {
        state.messages.show(QStringLiteral("The buckup of this track faild."), harnix::programTitle(),
            harnix::Messages::Icon::None, harnix::Messages::Buttons::Ok);
        return;
    }
    const QString notice = backupNotice(*report, state.programDir);
    if (!notice.isEmpty())
        state.messages.warning(notice);
}

void writeChecksumCommand(MainWindow& window)
{
    const QString track = selectedTrack(window);
    if (track.isEmpty())
        return;
    AppState& state = window.state();
    controls::runBusy(state.messages, QStringLiteral("mnuWriteChecksum_Click()"),
        [&] { game::WriteChecksum(track, state.messages); });
}

void viewChecksumCommand(MainWindow& window)
{
    const QString track = selectedTrack(window);
    if (track.isEmpty())
        return;
    harnix::Messages& messages = window.state().messages;
    runGuarded(messages, QStringLiteral("mnuViewChecksum_Click()"), [&] {
        messages.show(track::checksumViewText(track), QStringLiteral("CheckSum"), harnix::Messages::Icon::Information,
            harnix::Messages::Buttons::Ok);
    });
}

void uninstallCommand(MainWindow& window)
{
    const QString track = selectedTrack(window);
    if (track.isEmpty())
        return;
    AppState& state = window.state();
    // Only Yes goes on; with any other answer the command returns before it removes a file.
    if (state.messages.show(QStringLiteral("Are you sure you want to delete all extra jam files and the track file?"),
            harnix::programTitle(), harnix::Messages::Icon::Warning, harnix::Messages::Buttons::YesNo)
        != harnix::Messages::Answer::Yes)
        return;

    QString notice;
    {
        const controls::BusyCursor busy;
        ProgressShown progress(
            &window, QStringLiteral("Uninstall ") + harnix::FileTools::GetFilePart(track, harnix::GetFileName));
        // The guard wraps the removal alone, so the relisting below stays outside it. If
        // uninstallTrack() throws, the assignment is not reached, notice stays empty and the
        // closing message is left out.
        runGuarded(state.messages, QStringLiteral("UninstallTrack()"), [&] {
            const QString trackDir = readSettingText(state.registry, Setting::TrackPath);
            notice = uninstallNotice(
                track::uninstallTrack(track, state.gp2Dir, state.programDir, trackDir, progress.report()));
        });
        // Also after a failure part of the files may be gone.
        window.fileManagerPane()->relistAfterRemoval();
    }
    if (!notice.isEmpty())
        state.messages.information(notice);
}

void hookUpBackupAndUninstall(MainWindow& window)
{
    // To be called once per window: a second call would add a second connection to each entry, and
    // one click would run the command twice.
    for (QAction* entry : { window.menuEntry(MenuEntry::Backup), window.menuEntry(MenuEntry::PopupBackup),
             window.toolbarButton(ToolbarButton::Backup) })
        connectEntry(window, entry, backupCommand);
    connectEntry(window, window.menuEntry(MenuEntry::WriteChecksum), writeChecksumCommand);
    connectEntry(window, window.menuEntry(MenuEntry::ViewChecksum), viewChecksumCommand);
    for (QAction* entry : { window.menuEntry(MenuEntry::PopupUninstall), window.menuEntry(MenuEntry::Uninstall) })
        connectEntry(window, entry, uninstallCommand);
}

} // namespace velmora::app
