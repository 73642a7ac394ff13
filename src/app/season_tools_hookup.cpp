/*
 * Runs three Tools menu commands against the main window's shared AppState, its season document
 * and its file manager pane. hookUpSeasonTools creates the handler object and ties each menu entry
 * to one method, whose work runs inside runGuarded under a name of its own. The commands change
 * the document or its working copy rather than the page fields, so the order against the window
 * matters: page values are written back before a record reset, and the window loads again after a
 * new season or after a reset with a slot on screen.
 */
#include "app/season_tools_hookup.h"

#include "app/main_window.h"
#include "controls/busy_cursor.h"
#include "game/ui/point_editor.h"
#include "game/ui/reset_records_dialog.h"
#include "harnix/messages.h"
#include "season/foreign_season.h"
#include "season/ui/season_tree_commands.h"
#include "season/ui/track_data_page.h"
#include "track/file_listing.h"
#include "track/ui/file_list_view.h"
#include "track/ui/file_manager_pane.h"

#include <QAction>

#include <optional>

namespace velmora::app {

SeasonTools::SeasonTools(MainWindow& window)
    : QObject(&window)
    , m_window(window)
    , m_pick(workflow::clockSeededPick())
{
    setObjectName(QStringLiteral("seasonTools"));
}

void SeasonTools::show(QDialog& dialog)
{
    // The dialogs are locals of the callers, so whatever stands in for exec() must be done with
    // them when it returns.
    if (m_showDialog)
        m_showDialog(dialog);
    else
        dialog.exec();
}

void SeasonTools::makeRandomSeason()
{
    AppState& state = m_window.state();
    track::ui::FileManagerPane* pane = m_window.fileManagerPane();
    std::optional<controls::BusyCursor> busy(std::in_place);
    runGuarded(state.messages, QStringLiteral("mnuRand_Click()"), [this, &state, pane, &busy] {
        pane->ListFiles(track::ListingMode::TracksOnly);
        QStringList files;
        const track::ui::FileListView* list = pane->fileList();
        for (int row = 0; row < list->count(); ++row) {
            // Rows can still be folders in the tracks-only listing; their keys are left out so
            // that they neither count towards the minimum nor get drawn.
            const QString key = list->key(row);
            if (!track::isFolderKey(key))
                files << key;
        }
        // Too few tracks end the command before the unsaved-changes question, with the current
        // season untouched.
        if (files.size() < workflow::kRandomSeasonMinTracks)
            return;
        // The new season replaces the one on screen: changes to it are asked about first, as New
        // does, with the normal pointer for the question.
        busy.reset();
        if (!m_window.askToSaveChanges())
            return;
        busy.emplace();
        m_window.selectRoot();
        season::ui::TrackDataPage* trackData = m_window.trackDataPage();
        try {
            workflow::randomSeason(files, state.document, m_pick,
                [trackData](const QString& country) { return trackData->GetAdjective(country); });
        } catch (const harnix::RuntimeError&) {
            // The window shows what the working copy holds, whichever season that is now.
            m_window.LoadSeason();
            // Thrown on after the reload, so that runGuarded still gets the error.
            throw;
        }
        m_window.LoadSeason();
    });
    // Whatever happened, the folder is shown in full again.
    pane->ListFiles(track::ListingMode::Everything);
}

void SeasonTools::editPoints()
{
    AppState& state = m_window.state();
    runGuarded(state.messages, QStringLiteral("mnuPoint_Click()"), [this, &state] {
        game::ui::PointEditor dialog(state.messages, state.document.workingCopy(), &m_window);
        show(dialog);
    });
}

void SeasonTools::resetRecords()
{
    AppState& state = m_window.state();
    runGuarded(state.messages, QStringLiteral("mnuReset_Click()"), [this, &state] {
        m_window.writeBack();
        game::ui::ResetRecordsDialog dialog(
            state.messages, state.document.workingCopy(), QDate::currentDate(), &m_window);
        show(dialog);
        // The boxes on screen would otherwise write the old records back when the slot is left.
        const int slot = state.document.currentSlot;
        if (slot != 0)
            m_window.treeCommands()->LoadTrackData(slot);
    });
}

void hookUpSeasonTools(MainWindow& window)
{
    auto* tools = new SeasonTools(window);
    const std::pair<MenuEntry, void (SeasonTools::*)()> entries[] = {
        { MenuEntry::RandomSeason, &SeasonTools::makeRandomSeason },
        { MenuEntry::PointEditor, &SeasonTools::editPoints },
        { MenuEntry::ResetRecords, &SeasonTools::resetRecords },
    };
    // The tools object is the receiver, so the connections end with it; the window deletes it as
    // its child.
    for (const auto& [entry, handler] : entries)
        QObject::connect(window.menuEntry(entry), &QAction::triggered, tools, handler);
    season::registerForeignSeasons(window.state().document);
}

} // namespace velmora::app
