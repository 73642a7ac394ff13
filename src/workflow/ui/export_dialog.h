#pragma once

#include "game/dos_settings.h"
#include "workflow/export_batch_run.h"
#include "workflow/season_export.h"

#include <QDialog>
#include <QList>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace velmora::harnix {
class Messages;
}
namespace velmora::season {
class SeasonDocument;
}
namespace velmora::harnix {
class FileTools;
}
namespace velmora::game {
struct GameInstall;
}

namespace velmora::workflow::ui {

class SelectAllBoxes;

// ExportDialog: which slots and kinds of data the export takes. Shown without blocking the main
// window and hidden, not destroyed, when closed, so the boxes keep their state for the run.
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    ExportDialog(season::SeasonDocument& document, game::GameInstall& game, const QString& programDir,
        harnix::Messages& messages, harnix::FileTools& files, QWidget* owner = nullptr);

    // Applies the showing rules (slots from SlotOccupied, the state-file boxes, the GP2Edit box),
    // then shows the dialog and brings it to the front.
    void showForExport();
    void exportToGame();

    // The options the boxes stand for now.
    ExportOptions options() const;

    // How DOS programs are run (the registry's DOS settings).
    void setDosSettings(const game::DosSettings& settings) { m_dosSettings = settings; }
    // Runs Export.bat after an export that made one for its menu pictures or GP2Edit patch: in
    // DOSBox, with a progress window, unless a test puts its own.
    using BatchRunner = std::function<BatchRunOutcome(ExportResult&)>;
    void setBatchRunner(BatchRunner runner) { m_runBatch = std::move(runner); }

    // How many restore points the export keeps (the registry's settings).
    void setRestoreLimits(const game::RestoreLimits& limits) { m_restoreLimits = limits; }

    // "Select/Deselect All": 1 when its last action was a deselect, 2 after a select.
    int selectAllState() const;

Q_SIGNALS:
    // After every export attempt, with the edition the export found (0 when unrecognised).
    void editionDetected(int exeVersion);
    // After a finished export, with its report for the status bar.
    void exported(const QString& report);

private:
    season::SeasonDocument& m_document;
    game::GameInstall& m_game;
    QString m_programDir;
    harnix::Messages& m_messages;
    harnix::FileTools& m_files;
    BatchRunOutcome runBatchInDosBox(ExportResult& result);
    // After a run that failed or was stopped: says what happened and offers the restore point.
    void offerRestore(const ExportResult& result, const BatchRunOutcome& ran);

    BatchRunner m_runBatch;
    game::DosSettings m_dosSettings { game::defaultDosBoxCommand(), {}, {} };
    game::RestoreLimits m_restoreLimits;

    QList<QCheckBox*> m_slots; // chkTrack_0 .. chkTrack_15
    QList<QCheckBox*> m_data; // in ExportData order
    SelectAllBoxes* m_selectAll = nullptr;
    QLabel* m_note = nullptr;
    bool m_running = false;
};

} // namespace velmora::workflow::ui
