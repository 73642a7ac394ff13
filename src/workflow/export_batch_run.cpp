/*
 * Prepares an export's batch lines for a run in DOSBox and puts the result of that run into words.
 * The two functions are tied by the failure mark: exportBatchJob makes the batch print it with a
 * line number, and batchRunOutcome finds it in the output and turns the number back into the line.
 * Both therefore need the same lines in the same order.
 */
#include "workflow/export_batch_run.h"
#include "namespaces.h"

#include "harnix/file_access.h"
#include "harnix/text_codec.h"

#include <QDir>
#include <QRegularExpression>

#include <memory>

namespace velmora::workflow {

namespace {

const QString kBatchName = QStringLiteral("EXPORT.BAT");
// What the staged batch prints after a line whose program ended with an errorlevel.
const QString kFailedMark = QStringLiteral("VELMORA: line %1 failed");

constexpr qsizetype kOutputShown = 1500; // of the programs' output, in the message

} // namespace

DosJob exportBatchJob(ExportResult& result, const DosDrive& drive, const QString& gp2Dir)
{
    // A folder the export already made is reused, because the batch lines may name files staged in
    // it.
    if (!result.workFolder)
        result.workFolder = std::make_shared<DosWorkFolder>(drive);
    // With echo on, the interpreter would print each IF line, mark included, and lines that
    // succeeded would be counted as failed.
    QByteArray batch = "@ECHO OFF\r\n";
    for (qsizetype i = 0; i < result.batchLines.size(); ++i) {
        batch += toWindows1252(result.batchLines.at(i)) + "\r\n";
        batch += "IF ERRORLEVEL 1 ECHO " + kFailedMark.arg(i + 1).toLatin1() + "\r\n";
    }
    result.workFolder->writeFile(kBatchName, batch);

    DosJob job;
    job.program = result.workFolder->hostFile(kBatchName);
    job.workingDir = gp2Dir;
    // Shared ownership keeps the folder object alive as long as the job.
    job.workFolder = result.workFolder;
    return job;
}

BatchRunOutcome batchRunOutcome(const DosRunResult& run, const QStringList& batchLines)
{
    BatchRunOutcome outcome;
    if (!run.ran()) {
        outcome.report = QStringLiteral("Export.bat did not run in DOSBox: the menu pictures and the GP2Edit patch "
                                        "were not applied.");
        outcome.failure = run.message
            + QStringLiteral("\n\nThe menu pictures and the GP2Edit patch were not applied; "
                             "the rest of the export is in the game.");
        return outcome;
    }
    const QString output = fromWindows1252(run.output);
    QStringList failed;
    // Must match the wording of kFailedMark; if only one of them changed, failures would go
    // unnoticed.
    static const QRegularExpression mark(QStringLiteral("VELMORA: line (\\d+) failed"));
    for (auto it = mark.globalMatch(output); it.hasNext();) {
        const int line = it.next().captured(1).toInt();
        if (line >= 1 && line <= batchLines.size())
            failed << batchLines.at(line - 1);
    }
    const QString log = run.logPath.isEmpty()
        ? QString()
        : QStringLiteral(" (its output: %1)").arg(QDir::toNativeSeparators(run.logPath));
    if (failed.isEmpty()) {
        outcome.ok = true;
        outcome.report = QStringLiteral("Export.bat ran in DOSBox: %1 line(s)%2.").arg(batchLines.size()).arg(log);
        return outcome;
    }
    QString shown = output;
    // The marks are taken out because the failed lines are listed by their text.
    shown.remove(mark);
    shown = shown.trimmed();
    // The cut applies to the message only; the log path, when there is one, is added below.
    if (shown.size() > kOutputShown)
        shown = shown.left(kOutputShown) + QStringLiteral("\n...");
    outcome.report = QStringLiteral("Export.bat ran in DOSBox, but %1 of its %2 line(s) failed%3.")
                         .arg(failed.size())
                         .arg(batchLines.size())
                         .arg(log);
    outcome.failure
        = QStringLiteral("These lines of Export.bat ended with an error:\n\n%1").arg(failed.join(QLatin1Char('\n')));
    if (!shown.isEmpty())
        outcome.failure += QStringLiteral("\n\nWhat the programs said:\n\n") + shown;
    if (!run.logPath.isEmpty())
        outcome.failure += QStringLiteral("\n\nThe whole output is in %1.").arg(QDir::toNativeSeparators(run.logPath));
    return outcome;
}

} // namespace velmora::workflow
