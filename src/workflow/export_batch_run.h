#pragma once

#include "game/dos_runner.h"
#include "namespaces.h"
#include "workflow/season_export.h"

#include <QString>

namespace velmora::workflow {

// The DOS job that runs an export's Export.bat in DOSBox, in the game folder. The batch goes into
// the export's work folder (made when the export needed none), with an errorlevel check after each
// of its lines, so that the run tells which of its programs failed. RuntimeError when the folder
// cannot be made or written.
DosJob exportBatchJob(ExportResult& result, const DosDrive& drive, const QString& gp2Dir);

// What a run of Export.bat came to, in words.
struct BatchRunOutcome {
    bool ok = false; // DOSBox ran the batch and none of its lines failed
    QString report; // one line for the status bar or the terminal
    // For the message when !ok: why DOSBox did not run it, or the failed lines and the programs'
    // output.
    QString failure;
};
BatchRunOutcome batchRunOutcome(const DosRunResult& run, const QStringList& batchLines);

} // namespace velmora::workflow
