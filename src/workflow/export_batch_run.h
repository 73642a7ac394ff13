#pragma once

#include "game/dos_runner.h"
#include "workflow/season_export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace velmora::workflow {

// How long Export.bat may run in DOSBox before it is stopped: its programs ask nothing and
// take seconds, so a run this long hangs.
inline constexpr int kExportBatchTimeoutSeconds = 300;

// What a run of Export.bat came to, in words.
struct BatchRunOutcome {
    bool ok = false; // DOSBox ran every line of the batch and none of them failed
    QString report; // one line for the status bar or the terminal
    // For the message when !ok: why DOSBox did not run it or stopped it, which lines ran, which
    // failed and why, what the programs said, and which game files the programs changed.
    QString failure;
    QStringList changedFiles; // game files the programs changed, relative to the game folder
    int signal = 0; // the termination signal that stopped the run, 0 for none
};

// Export.bat of an export, run in DOSBox in the game folder. The run gets a work folder of its
// own on drive C: with a copy of the batch in which each line sends its output to a file and
// records its errorlevel, so that the outcome tells which lines ran, which failed and how.
class ExportBatchRun {
public:
    // Makes the work folder and notes the files the batch's programs change as they are now.
    // RuntimeError when the folder cannot be made or written.
    ExportBatchRun(const ExportResult& result, const game::DosDrive& drive, const QString& gp2Dir,
        int timeoutMs = kExportBatchTimeoutSeconds * 1000);
    ~ExportBatchRun();
    ExportBatchRun(const ExportBatchRun&) = delete;
    ExportBatchRun& operator=(const ExportBatchRun&) = delete;

    const game::DosJob& job() const { return m_job; }

    // Reads what the lines left, keeps their output in the runner's log (Dos/last-run.log) and
    // tells the outcome.
    BatchRunOutcome finish(const game::DosRunResult& run);

private:
    struct LineRun {
        bool began = false;
        bool ended = false;
        int errorlevel = 0;
        bool notStarted = false; // COMMAND could not run it ("Illegal command")
        QString output;
    };
    LineRun lineRun(int line) const;
    QString inUserTerms(QString text) const;

    QStringList m_lines;
    QStringList m_subjects;
    QStringList m_programs; // the program each line runs, by file name
    std::map<QString, QString> m_copiedFrom;
    QString m_gp2Dir;
    QString m_restorePointId;
    std::map<QString, QByteArray> m_before; // batch-changed game file -> its digest before the run
    std::shared_ptr<game::DosWorkFolder> m_folder;
    game::DosJob m_job;
};

// The text that tells a user how to put the game back from the export's restore point with
// velmtool, "" when there is none.
QString restoreCommandText(const ExportResult& result, const QString& gp2Dir);

} // namespace velmora::workflow
