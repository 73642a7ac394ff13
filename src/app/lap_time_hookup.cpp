/*
 * Connects lap records to the main window: saving a slot's record through the lap time page,
 * exporting and importing record files, and giving the season tree stored records by number.
 * hookUpLapTimes makes the connections, and loadLapTimeList arranges for the list to be read. The
 * two pages may be made later, so work on them is registered with the window as callbacks. Export
 * and import both use the document's working copy and run inside runGuarded.
 */
#include "app/lap_time_hookup.h"

#include "app/after_first_paint.h"
#include "app/main_window.h"
#include "harnix/messages.h"
#include "laptime/lap_record_line.h"
#include "laptime/rec_file.h"
#include "laptime/ui/lap_time_page.h"
#include "season/ui/season_tree_commands.h"
#include "season/ui/track_data_page.h"

#include <QAction>
#include <QPushButton>

namespace velmora::app {

namespace {

const QString kRecFilter = QStringLiteral("Lap Time Data File (*.rec)|*.rec|All files (*.*)|*.*|");

// Takes one of the slot's two records, chosen by qual: the q fields with the kind "Qual", or the r
// fields with "Race". The track name is the same for both.
void saveSlotRecord(MainWindow& window, laptime::ui::LapTimePage& page, bool qual)
{
    const season::SlotData slot = window.trackDataPage()->slotData();
    laptime::LapRecordFields record;
    record.time = qual ? slot.qTime : slot.rTime;
    record.date = qual ? slot.qDate : slot.rDate;
    record.kind = qual ? QStringLiteral("Qual") : QStringLiteral("Race");
    record.driver = qual ? slot.qDriver : slot.rDriver;
    record.team = qual ? slot.qTeam : slot.rTeam;
    record.track = slot.name;
    page.saveSlotRecord(record, qual ? QStringLiteral("cmdSaveQual_Click()") : QStringLiteral("cmdSaveRace_Click()"));
}

void exportLapTimes(MainWindow& window)
{
    AppState& state = window.state();
    runGuarded(state.messages, QStringLiteral("mnuExpRec_Click()"), [&window, &state] {
        // Comes before the export, so that the file gets what the window holds now and not an
        // older working copy.
        window.writeBack();
        const QString path = state.file.ShowSave(
            kRecFilter, QStringLiteral("rec"), &window, QString(), QStringLiteral("Save Record File"), QString());
        // No file was chosen, as when the dialog is cancelled: nothing is exported.
        if (path.isEmpty())
            return;
        const laptime::RecExportResult result
            = laptime::exportRecFile(state.document.workingCopy(), state.gp2Dir, path, state.messages);
        if (!result.stateBlockCopied)
            state.messages.information(laptime::recExportWithoutStateFileText());
    });
}

void importLapTimes(MainWindow& window)
{
    AppState& state = window.state();
    runGuarded(state.messages, QStringLiteral("mnuImpRec_Click()"), [&window, &state] {
        // Must come before the import: written back afterwards, the window's old values would
        // replace the imported ones.
        window.writeBack();
        const QString path
            = state.file.ShowOpen(kRecFilter, &window, QString(), QStringLiteral("Select a Record File"), QString());
        if (path.isEmpty())
            return;
        laptime::importRecFile(path, state.document.workingCopy());
        // The slot on screen shows the imported records; its old boxes must not be written back.
        const int slot = state.document.currentSlot;
        // With slot 0 nothing is loaded again; the imported records are in the working copy all
        // the same.
        if (slot != 0)
            window.treeCommands()->LoadTrackData(slot);
    });
}

} // namespace

laptime::ui::LapTimePage* makeLapTimePage(MainWindow& window, QWidget& frame)
{
    AppState& state = window.state();
    return new laptime::ui::LapTimePage(state.messages, state.lapTime, state.dataDir, &frame);
}

void hookUpLapTimes(MainWindow& window)
{
    AppState& state = window.state();
    window.whenTrackDataPageMade([&window](season::ui::TrackDataPage& trackData) {
        for (const bool qual : { true, false }) {
            QPushButton* button = qual ? trackData.saveQualButton() : trackData.saveRaceButton();
            button->setEnabled(true);
            // qual is captured by value, so each button keeps its own kind after the loop has
            // ended. The lap time page is asked for at the click, not here.
            QObject::connect(button, &QPushButton::clicked, &window,
                [&window, qual] { saveSlotRecord(window, *window.lapTimePage(), qual); });
        }
    });

    // The store the page lists; a drop needs no page for it.
    window.treeCommands()->setLapTimeRecords([&state](qint32 recNr) {
        // The store's path is worked out on each call from state.dataDir. The state is held by
        // reference and must live as long as the tree can ask.
        return state.lapTime.GetRecord(laptime::ui::LapTimePage::storeFileIn(state.dataDir), recNr);
    });

    QObject::connect(window.menuEntry(MenuEntry::ExportLapTimes), &QAction::triggered, &window,
        [&window] { exportLapTimes(window); });
    QObject::connect(window.menuEntry(MenuEntry::ImportLapTimes), &QAction::triggered, &window,
        [&window] { importLapTimes(window); });
}

void loadLapTimeList(MainWindow& window)
{
    // Registered before the page is asked for below, so that the list is filled as the page is
    // made.
    window.whenLapTimePageMade([](laptime::ui::LapTimePage& page) { page.LoadTimeData(); });
    // Listed right after the first paint, so that what the store tells (a list cut short, an
    // unreadable file) still comes with the start-up.
    runAfterFirstPaint(window, [&window] { window.lapTimePage(); });
}

} // namespace velmora::app
