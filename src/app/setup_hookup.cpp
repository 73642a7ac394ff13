/*
 * Connects the car setup commands of the pop-up menu and the Tools menu to actions on the track
 * selected in the file manager. Each command runs inside runGuarded and first asks selectedTrack
 * for the file, whose throw ends it early. Adding, creating and editing all go through runEditor,
 * which differs only in what is loaded before the modal dialog opens; removing works on the track
 * file directly. Both ways end in refreshSetupState, which reads the track again and updates the
 * panel and the commands.
 */
#include "app/setup_hookup.h"

#include "app/main_window.h"
#include "game/write_checksum.h"
#include "harnix/messages.h"
#include "harnix/runtime_error.h"
#include "setup/setup_file.h"
#include "setup/track_setup_area.h"
#include "setup/ui/setup_editor.h"
#include "track/file_panel_kind.h"
#include "track/ui/file_manager_pane.h"
#include "track/ui/track_info_panel.h"

#include <QAction>
#include <QDir>
#include <QFile>

#include <functional>
#include <tuple>

namespace velmora::app {

namespace {

const QString kSetupFilter = QStringLiteral("Gp2 Setup File (*.cs*)|*.cs*|All Files (*.*)|*.*|");

// The track selected in the file manager; the commands are reachable only while there is one.
QString selectedTrack(MainWindow& window)
{
    const track::ui::FileManagerPane* pane = window.fileManagerPane();
    QString key = pane->selectedKey();
    // The kind is checked as well as the key, since a selected row need not be a track. The throw
    // comes before the calling command has touched a file.
    if (key.isEmpty() || pane->FilePanelKind() != static_cast<int>(track::FilePanel::Track))
        throw harnix::RuntimeError(harnix::ErrorCode::ObjectNotSet);
    return key;
}

// The "Car Setup" row and the commands that need a setup, after a command may have changed it.
void refreshSetupState(MainWindow& window, const QString& track)
{
    track::ui::FileManagerPane* pane = window.fileManagerPane();
    // The panel describes the selected row, so the state of another track must not be written to
    // it.
    if (pane->selectedKey() != track)
        return;
    const bool hasSetup = setup::HasSetup(track);
    pane->trackInfoPanel()->setSetupText(hasSetup ? QStringLiteral("Yes") : QStringLiteral("No"));
    // The window closes and opens the setup commands on this signal, as after a selection.
    Q_EMIT pane->setupStateChanged(hasSetup);
}

// Removes a work file when the command ends, however it ends; a failure to delete is ignored.
class WorkFile {
public:
    explicit WorkFile(QString path)
        : m_path(std::move(path))
    {
    }
    ~WorkFile() { QFile::remove(m_path); }
    // A copy would delete the same file when it goes, while the other object still counts on it.
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

// Shows the editor modally for `track`; `load` fills it before it is shown.
void runEditor(MainWindow& window, const QString& track, const QString& captionSuffix,
    const std::function<void(setup::ui::SetupEditor&)>& load)
{
    AppState& state = window.state();
    setup::ui::SetupEditor editor(state.messages, state.file, state.workDir(), track, captionSuffix, &window);
    // An empty function leaves the editor as its constructor set it up, which is how a new setup
    // starts.
    if (load)
        load(editor);
    editor.exec();
    // Runs whatever exec() returned, so a cancelled edit costs only another read of the track. If
    // load throws, the editor is never shown and this is skipped.
    refreshSetupState(window, track);
}

void addSetupFromFile(MainWindow& window)
{
    AppState& state = window.state();
    runGuarded(state.messages, QStringLiteral("mnuSetupFile_Click()"), [&window, &state] {
        const QString track = selectedTrack(window);
        const QString path
            = state.file.ShowOpen(kSetupFilter, &window, QString(), QStringLiteral("Open CarSetup"), QString());
        if (path.isEmpty())
            return;
        runEditor(window, track, QString(), [&path](setup::ui::SetupEditor& editor) { editor.loadSetupFile(path); });
    });
}

void createSetup(MainWindow& window)
{
    runGuarded(window.state().messages, QStringLiteral("mnuNewSetup_Click()"),
        [&window] { runEditor(window, selectedTrack(window), QString(), nullptr); });
}

void editSetup(MainWindow& window, game::RecordKind kind)
{
    AppState& state = window.state();
    const bool qual = kind == game::RecordKind::Qual;
    runGuarded(state.messages, qual ? QStringLiteral("mnuEditQSetup_Click()") : QStringLiteral("mnuEditRSetup_Click()"),
        [&window, &state, kind, qual] {
            const QString track = selectedTrack(window);
            QDir().mkpath(state.workDir());
            // The guard exists before the copy is made, so a copy that throws halfway still has
            // its file removed. It also outlives the modal editor, which loads from this path.
            // Qual and race use different file names.
            const WorkFile work(
                state.workDir() + (qual ? QStringLiteral("/impQSet.tmp") : QStringLiteral("/impRSet.tmp")));
            setup::copyTrackRecordToWorkFile(track, kind, work.path());
            runEditor(window, track, qual ? QStringLiteral(" - Qual Setup") : QStringLiteral(" - Race Setup"),
                [&work](setup::ui::SetupEditor& editor) { editor.loadSetupFile(work.path()); });
        });
}

void removeSetup(MainWindow& window)
{
    AppState& state = window.state();
    runGuarded(state.messages, QStringLiteral("mnuRemove_Click()"), [&window, &state] {
        const QString track = selectedTrack(window);
        setup::RemoveSetup(track);
        // The checksum comes after the removal because it has to match the track's new contents. A
        // throw from RemoveSetup skips both this and the refresh.
        game::WriteChecksum(track, state.messages);
        refreshSetupState(window, track);
    });
}

} // namespace

void hookUpSetupCommands(MainWindow& window)
{
    // The pop-up menu's entry and its twin in the Tools menu.
    const std::tuple<MenuEntry, MenuEntry, std::function<void()>> commands[] = {
        { MenuEntry::PopupSetupFromFile, MenuEntry::SetupFromFile, [&window] { addSetupFromFile(window); } },
        { MenuEntry::PopupNewSetup, MenuEntry::NewSetup, [&window] { createSetup(window); } },
        { MenuEntry::PopupEditQualSetup, MenuEntry::EditQualSetup,
            [&window] { editSetup(window, game::RecordKind::Qual); } },
        { MenuEntry::PopupEditRaceSetup, MenuEntry::EditRaceSetup,
            [&window] { editSetup(window, game::RecordKind::Race); } },
        { MenuEntry::PopupRemoveSetup, MenuEntry::RemoveSetup, [&window] { removeSetup(window); } },
    };
    for (const auto& [popup, tools, command] : commands) {
        // Each connection keeps its own copy of the command, so the local table may go when this
        // function returns. Five rows with two entries each make ten connections. The window is
        // their context object, so they end with the window that the commands hold by reference.
        for (MenuEntry entry : { popup, tools })
            QObject::connect(window.menuEntry(entry), &QAction::triggered, &window, command);
    }
}

} // namespace velmora::app
