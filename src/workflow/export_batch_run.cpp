/*
 * Runs a copy of an export's batch so that each line leaves its own evidence: an output file made
 * as the line starts and an errorlevel file made once it has ended. The constructor takes digests
 * of the game files the batch may change, writes the copy into a work folder and fills in the job.
 * The caller runs that job in between, then hands the result to finish(), which reads the evidence
 * back line by line, compares the digests and words the outcome. Both halves find the files by the
 * same line numbers, counted from 1, so naming and numbering must stay in step.
 */
#include "workflow/export_batch_run.h"

#include "game/game_paths.h"
#include "game/restore_point_store.h"
#include "harnix/atomic_file.h"
#include "harnix/file_access.h"
#include "harnix/runtime_error.h"
#include "harnix/text_codec.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace velmora::workflow {

namespace {

// The copy of Export.bat that the work folder runs.
const QString kRunBatchName = QStringLiteral("EXPORT.BAT");
// Helper batch that a line's errorlevel check calls with the name of the file to fill.
const QString kLevelBatch = QStringLiteral("VELMLEVL.BAT");

constexpr qsizetype kOutputShown = 1500; // of a line's output, in the message

QString outputName(int line)
{
    return QStringLiteral("O%1.TXT").arg(line, 3, 10, QLatin1Char('0'));
}

QString levelName(int line)
{
    return QStringLiteral("E%1.TXT").arg(line, 3, 10, QLatin1Char('0'));
}

// SHA-256 of the file's contents, or an empty array when it cannot be opened. An empty digest
// differs from a real one, so a file that the batch creates or deletes also counts as changed.
QByteArray digestOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {}; // missing reads as its own state
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// "1-3, 5, 7-9" for line numbers in order.
QString rangesOf(const QList<int>& lines)
{
    QStringList parts;
    for (qsizetype i = 0; i < lines.size();) {
        // Here j runs on while the next number is one higher. For 1, 2, 3, 5 it stops at index 2
        // and gives "1-3", then i restarts at index 3 and gives "5".
        qsizetype j = i;
        while (j + 1 < lines.size() && lines.at(j + 1) == lines.at(j) + 1)
            ++j;
        parts << (i == j ? QString::number(lines.at(i)) : QStringLiteral("%1-%2").arg(lines.at(i)).arg(lines.at(j)));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

QString lineWord(const QList<int>& lines)
{
    return (lines.size() == 1 ? QStringLiteral("line ") : QStringLiteral("lines ")) + rangesOf(lines);
}

} // namespace

// The members are set first because the body already uses them: inUserTerms() needs m_copiedFrom,
// and the batch text needs the work folder's DOS paths.
ExportBatchRun::ExportBatchRun(
    const ExportResult& result, const game::DosDrive& drive, const QString& gp2Dir, int timeoutMs)
    : m_lines(result.batchLines)
    , m_subjects(result.batchLineSubjects)
    , m_copiedFrom(result.copiedFrom)
    , m_gp2Dir(gp2Dir)
    , m_restorePointId(result.restorePointId)
    , m_folder(std::make_shared<game::DosWorkFolder>(drive))
{
    // The digests must be taken before the job runs, as finish() measures changes against them.
    for (const QString& file : result.batchChanges)
        m_before[file] = digestOf(file);

    // The %1 is the helper's own batch parameter, so one helper serves all lines, each CALL
    // passing a different errorlevel file.
    const QString levelBatch = m_folder->writeFile(kLevelBatch, game::errorlevelBatch(QStringLiteral("%1")));
    QByteArray batch = "@ECHO OFF\r\n";
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const int line = static_cast<int>(i) + 1;
        const QString& text = m_lines.at(i);
        // The first word is cut off before the copy's path is turned back into the user's, since
        // the user's path may hold blanks and would otherwise be cut short.
        const QString program = inUserTerms(text.section(QLatin1Char(' '), 0, 0));
        // Both separators are tried because a DOS path has backslashes while a translated host
        // path may have slashes: C:\GP2\gp2hipic.exe gives gp2hipic.exe.
        m_programs << program.section(QLatin1Char('\\'), -1).section(QLatin1Char('/'), -1);
        // A batch run by name would not come back to the lines after it.
        const QString call
            = game::isDosBatchName(text.section(QLatin1Char(' '), 0, 0)) ? QStringLiteral("CALL ") : QString();
        // The output file is made as the line starts, the errorlevel file when it has ended.
        batch += harnix::toWindows1252(call + text + QStringLiteral(" > ") + m_folder->dosFile(outputName(line)))
            + "\r\n";
        // The 0 is written first, so a line that ended without an error also leaves a non-empty
        // file. IF ERRORLEVEL 1 holds for 1 and above, so the helper is called just for those.
        batch += "ECHO 0>" + m_folder->dosFile(levelName(line)).toLatin1() + "\r\n";
        batch += "IF ERRORLEVEL 1 CALL " + levelBatch.toLatin1() + ' ' + m_folder->dosFile(levelName(line)).toLatin1()
            + "\r\n";
    }
    m_folder->writeFile(kRunBatchName, batch);

    m_job.program = m_folder->hostFile(kRunBatchName);
    m_job.workingDir = gp2Dir;
    m_job.workFolder = m_folder;
    m_job.keepsOwnOutput = true;
    m_job.timeoutMs = timeoutMs;
}

ExportBatchRun::~ExportBatchRun() = default;

// Rebuilds one line's fate from its two files. Without an output file the line never began and the
// defaults stand; without text in the errorlevel file it began but did not end, and the errorlevel
// of 0 then means nothing.
ExportBatchRun::LineRun ExportBatchRun::lineRun(int line) const
{
    LineRun run;
    const QString output = m_folder->hostFile(outputName(line));
    run.began = QFileInfo::exists(output);
    if (!run.began)
        return run;
    run.output = inUserTerms(harnix::fromWindows1252(harnix::readFileIfThere(output))).trimmed();
    const QByteArray level = harnix::readFileIfThere(m_folder->hostFile(levelName(line))).trimmed();
    run.ended = !level.isEmpty();
    run.errorlevel = level.toInt();
    // COMMAND's answers for a line it cannot start; the errorlevel stays as it was. "File not
    // found" is COMMAND's only when it is all the line printed: a program may say it of a file.
    static const QRegularExpression notStarted(QStringLiteral("^(Illegal command|Bad command or file name)"),
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    run.notStarted = notStarted.match(run.output).hasMatch()
        || (run.output.compare(QLatin1String("File not found"), Qt::CaseInsensitive) == 0 && run.errorlevel == 0);
    return run;
}

// Puts the user's own file paths where the text names their work folder copies. Letter case is
// ignored because DOS programs may print a path in another case than the batch gave it.
QString ExportBatchRun::inUserTerms(QString text) const
{
    for (const auto& [copy, original] : m_copiedFrom)
        text.replace(copy, QDir::toNativeSeparators(original), Qt::CaseInsensitive);
    return text;
}

// Sorts each line into ran, failed, stopped or not run, then builds the short report and, unless
// all went well, the long failure text. It must be called after the run, while the work folder's
// files still exist.
BatchRunOutcome ExportBatchRun::finish(const game::DosRunResult& run)
{
    BatchRunOutcome outcome;
    outcome.signal = run.signal;
    QList<int> ran;
    QList<int> notRun;
    QList<int> stopped;
    QStringList failures;
    QString said;
    QByteArray log;
    for (int line = 1; line <= m_lines.size(); ++line) {
        const LineRun lineRun = this->lineRun(line);
        const QString& subject = m_subjects.value(line - 1, m_lines.at(line - 1));
        const QString& program = m_programs.at(line - 1);
        if (lineRun.began) {
            log += harnix::toWindows1252(QStringLiteral("[line %1: %2]\r\n").arg(line).arg(subject))
                + harnix::toWindows1252(lineRun.output) + "\r\n";
        }
        if (!lineRun.began) {
            notRun << line;
            continue;
        }
        // Tested before the errorlevel, which a line that never started leaves as the previous one
        // set it: after a program that ended with 2, an unknown command would otherwise be
        // reported as ending with 2 itself.
        if (lineRun.notStarted) {
            failures << QStringLiteral("Line %1 (%2): DOS could not start %3 (\"%4\").")
                            .arg(line)
                            .arg(subject, program, lineRun.output.section(QLatin1Char('\n'), 0, 0).trimmed());
        } else if (!lineRun.ended) {
            stopped << line;
            continue;
        } else if (lineRun.errorlevel != 0) {
            failures << QStringLiteral("Line %1 (%2): %3 ended with errorlevel %4.")
                            .arg(line)
                            .arg(subject, program)
                            .arg(lineRun.errorlevel);
        } else {
            ran << line;
            continue;
        }
        // Only lines that ended with an errorlevel above 0 or otherwise failed get here. A line
        // DOS could not start is left out because its message already quotes the answer.
        if (!lineRun.output.isEmpty() && !lineRun.notStarted) {
            const QString shown = lineRun.output.size() > kOutputShown
                ? lineRun.output.left(kOutputShown) + QStringLiteral("\n...")
                : lineRun.output;
            said += QStringLiteral("\n\n%1 said (line %2):\n%3").arg(program).arg(line).arg(shown);
        }
    }
    try {
        harnix::writeFileAtomically(game::DosRunner::logFilePath(), log);
    } catch (const harnix::RuntimeError&) {
        // The outcome stands without its log.
    }
    const QString logText
        = QStringLiteral(" (its output: %1)").arg(QDir::toNativeSeparators(game::DosRunner::logFilePath()));

    // Compared before the return for success, so changedFiles is filled in whether or not the run
    // went well.
    for (const auto& [file, digest] : m_before) {
        if (digestOf(file) != digest)
            outcome.changedFiles << game::gameRelativePath(m_gp2Dir, file);
    }

    const int count = static_cast<int>(m_lines.size());
    // No failed line is not enough: the runner must also report that it ran, and no line may be
    // left half done or unreached.
    if (run.ran() && failures.isEmpty() && stopped.isEmpty() && notRun.isEmpty()) {
        outcome.ok = true;
        outcome.report = QStringLiteral("Export.bat ran in DOSBox: %1 line(s)%2.").arg(count).arg(logText);
        return outcome;
    }

    // The runner's own message comes first, as a timeout or a DOSBox that did not start explains
    // the missing lines better than a count of failures.
    QString headline;
    if (!run.ran()) // stopped, timed out, or DOSBox did not run it
        headline = run.message;
    else if (!failures.isEmpty())
        headline = QStringLiteral("%1 of the %2 line(s) of Export.bat failed.").arg(failures.size()).arg(count);
    else
        headline = QStringLiteral("DOSBox ended before Export.bat had run all its lines.");
    outcome.report = QStringLiteral("Export.bat in DOSBox: %1 of %2 line(s) ran without an error%3.")
                         .arg(ran.size())
                         .arg(count)
                         .arg(logText);

    QStringList parts { headline };
    if (!ran.isEmpty())
        parts << QStringLiteral("Ran without an error: %1.").arg(lineWord(ran));
    parts << failures;
    for (const int line : stopped)
        parts << QStringLiteral("Line %1 (%2) was running when DOSBox was stopped.")
                     .arg(line)
                     .arg(m_subjects.value(line - 1));
    if (!notRun.isEmpty())
        parts << QStringLiteral("Not run: %1.").arg(lineWord(notRun));
    if (m_before.empty()) {
        // Nothing the batch changes was known to us.
    } else if (outcome.changedFiles.isEmpty()) {
        parts << QStringLiteral("Export.bat's programs changed no game file.");
    } else {
        parts << QStringLiteral("Export.bat's programs changed %1 in the game.")
                     .arg(outcome.changedFiles.join(QStringLiteral(", ")));
    }
    // The programs' output goes last, each piece opening with a blank line of its own, so long
    // output does not push the summary out of sight.
    outcome.failure = parts.join(QLatin1Char('\n')) + said;
    if (!m_restorePointId.isEmpty())
        outcome.failure += QStringLiteral("\n\nRestore point %1 keeps the game files that the export and Export.bat's "
                                          "programs change as they were before the export.")
                               .arg(m_restorePointId);
    return outcome;
}

// Both arguments go in with one arg() call, so a percent sign followed by a digit in the folder's
// name is not taken for a placeholder.
QString restoreCommandText(const ExportResult& result, const QString& gp2Dir)
{
    if (result.restorePointId.isEmpty())
        return {};
    return QStringLiteral("velmtool game restore %1 %2 --yes puts them back.")
        .arg(QDir::toNativeSeparators(gp2Dir), result.restorePointId);
}

} // namespace velmora::workflow
