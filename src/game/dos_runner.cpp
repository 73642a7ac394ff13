/*
 * Runs a DOS program inside DOSBox and turns what it leaves behind into a DosRunResult. checkSetup
 * finds DOSBox and the folder of drive C:, plan checks the job and builds the chain of DOS
 * commands, and collect reads the log and status files once the process has ended. start reports
 * by signal, while run waits for that signal in a nested event loop and returns the result as a
 * value. A non-null m_process marks a run in progress, and m_running holds its plan, with the work
 * folder, until the process has ended.
 */
#include "game/dos_runner.h"

#include "harnix/atomic_file.h"
#include "harnix/file_access.h"
#include "harnix/program_dir.h"
#include "harnix/runtime_error.h"
#include "harnix/termination_watch.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <csignal>
#include <sys/prctl.h>

namespace velmora::game {

namespace {

// Names of the run's own files in the work folder; the staged files are P0001... .
const QString kLogName = QStringLiteral("VELMRUN.LOG");
const QString kStatusBatch = QStringLiteral("VELMSTAT.BAT");
// Its presence with some content is the proof that DOSBox got past the program's line; collect
// takes a missing or empty one as a program that did not run.
const QString kStatusFile = QStringLiteral("VELMSTAT.TXT");
// What the status file holds after a batch file, whose errorlevel DOS does not keep for us.
const QByteArray kBatchRan = QByteArrayLiteral("RAN");
// How long a killed DOSBox is given to end.
constexpr int kEndWaitMs = 5000;

bool isArgumentCharacter(QChar c)
{
    if (c.unicode() > 0x7F)
        return false;
    // A blank is refused along with redirection signs and the per cent sign: the words are joined
    // by blanks, so one inside a word would split it in two.
    return c.isLetterOrNumber() || QStringView(u"\\:.-_#~!$'()@{}/+=&^").contains(c);
}

QString argumentProblem(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (argument.isEmpty())
            return QStringLiteral("An empty word cannot be given to a DOS program.");
        for (QChar c : argument) {
            if (!isArgumentCharacter(c))
                return QStringLiteral("\"%1\" cannot be given to a DOS program: DOS would read the character \"%2\" "
                                      "as part of its own command.")
                    .arg(argument, QString(c));
        }
    }
    // The blank before each word counts: "-a" and "file" make 3 + 5 = 8 characters.
    if (const qsizetype tail = commandTailLength(arguments); tail > kCommandTailLimit)
        return QStringLiteral("The words after the DOS program are %1 characters long; DOS takes %2 at most.")
            .arg(tail)
            .arg(kCommandTailLimit);
    return {};
}

QString unreachableText(const QString& path, const DosDrive& drive)
{
    return QStringLiteral("%1 cannot be reached from DOS: %2\nDOS drive C: is %3, and every folder and file on the "
                          "way must lie inside it with a DOS name of at most eight characters and an extension of "
                          "at most three (no blanks). Choose the folder of drive C: in %4")
        .arg(QDir::toNativeSeparators(path), drive.lookUp(path).problem, QDir::toNativeSeparators(drive.folder()),
            dosSettingsPlace());
}

struct DosBoxCommand {
    QString program;
    QStringList leading;
};

// The command is a program path, or a command line whose first word is the program.
std::optional<DosBoxCommand> findDosBox(const QString& command)
{
    const auto executable = [](const QString& path) {
        const QFileInfo info(path);
        return info.isFile() && info.isExecutable();
    };
    // The whole text is tried as a path before it is split, so a program in a folder with blanks
    // in its name works without quotes.
    if (command.contains(QLatin1Char('/')) && executable(command))
        return DosBoxCommand { command, {} };
    QStringList words = QProcess::splitCommand(command);
    if (words.isEmpty())
        return std::nullopt;
    const QString first = words.takeFirst();
    // A first word with a slash names one particular file; if that is not executable the search
    // ends here and PATH is not consulted.
    if (first.contains(QLatin1Char('/')))
        return executable(first) ? std::optional(DosBoxCommand { first, words }) : std::nullopt;
    const QString found = QStandardPaths::findExecutable(first);
    if (found.isEmpty())
        return std::nullopt;
    return DosBoxCommand { found, words };
}

DosRunResult refusal(DosRunStatus status, const QString& message)
{
    DosRunResult result;
    result.status = status;
    result.message = message;
    return result;
}

} // namespace

QByteArray errorlevelBatch(const QString& statusFile)
{
    QByteArray text;
    const QByteArray target = statusFile.toLatin1();
    // IF ERRORLEVEL n is true for n and everything above it, so the tests must run downwards. An
    // errorlevel of 3 fails from 255 to 4 and jumps at 3; in rising order it would already jump at
    // 1. Only 0 falls through all the tests.
    for (int n = 255; n >= 1; --n)
        text += "@IF ERRORLEVEL " + QByteArray::number(n) + " GOTO E" + QByteArray::number(n) + "\r\n";
    text += "@ECHO 0>" + target + "\r\n@GOTO END\r\n";
    for (int n = 1; n <= 255; ++n)
        text
            += ":E" + QByteArray::number(n) + "\r\n@ECHO " + QByteArray::number(n) + '>' + target + "\r\n@GOTO END\r\n";
    text += ":END\r\n";
    return text;
}

namespace {

// A DOSBox we wait for ends with us, also when we are killed and cannot stop it ourselves.
void endWithParent(QProcess& process)
{
    // The modifier runs in the child between fork and exec, where only simple system calls are
    // allowed. The setting survives the exec and so holds for DOSBox; the kernel sends the signal
    // when the thread that started the child ends.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

} // namespace

DosRunner::DosRunner(DosSettings settings, QString gp2Dir, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_gp2Dir(std::move(gp2Dir))
{
    // Lets a result travel through queued signal connections, which need the type registered.
    qRegisterMetaType<DosRunResult>();
}

DosRunner::~DosRunner()
{
    if (m_process != nullptr) {
        // Disconnecting comes first: the wait below can emit the process's finished signal, and
        // its handler must not run on an object being destroyed. The process object itself is a
        // child of this one and is deleted with it.
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(kEndWaitMs);
    }
}

QString DosRunner::driveFolder() const
{
    return dosDriveFolder(m_settings, m_gp2Dir);
}

DosDrive DosRunner::drive() const
{
    // Each call makes a new DosDrive with no listings cached in it yet, so it does not inherit the
    // folder contents an earlier one saw.
    return DosDrive(driveFolder());
}

QString DosRunner::logFilePath()
{
    return harnix::dataDirectory() + QStringLiteral("/Dos/last-run.log");
}

QString DosRunner::dosboxLogFilePath()
{
    return harnix::dataDirectory() + QStringLiteral("/Dos/dosbox.log");
}

QProcessEnvironment DosRunner::dosboxEnvironment(const QProcessEnvironment& base, bool hidden)
{
    QProcessEnvironment environment = base;
    const QStringList drivers { QStringLiteral("SDL_VIDEODRIVER"), QStringLiteral("SDL_AUDIODRIVER") };
    // A hidden run overrides whatever drivers the base environment names. A visible one without a
    // display, further down, fills in only those that are unset, so a driver chosen by the user
    // stays.
    if (hidden) {
        for (const QString& name : drivers)
            environment.insert(name, QStringLiteral("dummy"));
        return environment;
    }
    const bool display
        = !base.value(QStringLiteral("DISPLAY")).isEmpty() || !base.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    if (!display) {
        // Without a display SDL falls back to drawing on the terminal (aalib) or fails to start.
        for (const QString& name : drivers) {
            if (base.value(name).isEmpty())
                environment.insert(name, QStringLiteral("dummy"));
        }
    }
    return environment;
}

QString DosRunner::runProblem() const
{
    // Only the setup is tested here, without a job: an empty answer does not yet say that a
    // particular program can be started.
    Plan ignored;
    std::optional<DosRunResult> refused = checkSetup(ignored);
    return refused ? refused->message : QString();
}

std::optional<DosRunResult> DosRunner::checkSetup(Plan& out) const
{
    const QString folder = driveFolder();
    if (folder.isEmpty())
        return refusal(DosRunStatus::Refused,
            QStringLiteral("No folder is known for DOS drive C:: choose the game folder with Edit > Gp2 Path... or "
                           "the folder of drive C: in %1")
                .arg(dosSettingsPlace()));
    if (const QString problem = mountFolderProblem(folder); !problem.isEmpty())
        return refusal(DosRunStatus::Refused, problem);
    const std::optional<DosBoxCommand> dosbox = findDosBox(m_settings.command.trimmed());
    if (!dosbox)
        return refusal(DosRunStatus::DosBoxMissing,
            QStringLiteral("DOSBox, which runs the game's DOS programs, was not found: there is no program \"%1\".\n"
                           "Install DOSBox (on Debian and Ubuntu the package dosbox), or name its command in %2")
                .arg(m_settings.command, dosSettingsPlace()));
    if (!m_settings.configFile.isEmpty() && !QFileInfo(m_settings.configFile).isFile())
        return refusal(DosRunStatus::Refused,
            QStringLiteral("The DOSBox configuration file %1 was not found. Choose another one in %2")
                .arg(m_settings.configFile, dosSettingsPlace()));
    // The plan is reset only once all checks have passed; with a refusal it stays as the caller
    // gave it.
    out = Plan();
    out.program = dosbox->program;
    out.arguments = dosbox->leading;
    return std::nullopt;
}

// Fills out with the complete DOSBox command line, or returns the reason against it. The checks of
// program, folder and arguments come before the work folder is made and the status batch written,
// so a job refused by them leaves no files behind.
std::optional<DosRunResult> DosRunner::plan(const DosJob& job, bool detached, Plan& out) const
{
    if (std::optional<DosRunResult> refused = checkSetup(out))
        return refused;
    const DosDrive dos(driveFolder());

    const QFileInfo programInfo(job.program);
    if (job.program.isEmpty() || !programInfo.isFile())
        return refusal(DosRunStatus::ProgramMissing,
            QStringLiteral("The DOS program %1 was not found.").arg(QDir::toNativeSeparators(job.program)));
    if (!isDosProgramName(programInfo.fileName()))
        return refusal(DosRunStatus::Refused,
            QStringLiteral("%1 is no DOS program: DOS starts only .exe, .com and .bat files.").arg(job.program));
    const std::optional<QString> program = dos.dosPath(job.program);
    if (!program)
        return refusal(DosRunStatus::Refused, unreachableText(job.program, dos));
    // Without a folder of its own the job runs where its program lies.
    const QString workingDir = job.workingDir.isEmpty() ? programInfo.absolutePath() : job.workingDir;
    const std::optional<QString> dosDir = dos.dosPath(workingDir);
    if (!dosDir || !QFileInfo(workingDir).isDir())
        return refusal(DosRunStatus::Refused, unreachableText(workingDir, dos));
    if (const QString problem = argumentProblem(job.arguments); !problem.isEmpty())
        return refusal(DosRunStatus::Refused, problem);

    out.batch = isDosBatchName(programInfo.fileName());
    out.hidden = job.hidden;
    out.timeoutMs = job.timeoutMs;
    QStringList& args = out.arguments;
    if (!m_settings.configFile.isEmpty())
        args << QStringLiteral("-conf") << m_settings.configFile;
    // The configuration's own [autoexec] would mount its drives and may start the game itself.
    args << QStringLiteral("-noautoexec");
    // Each "-c" hands DOSBox one DOS line, and the lines run in the order given: mount, change
    // drive, change folder, program, status, EXIT. Without the last one DOSBox would stay open at
    // its prompt.
    const auto command = [&args](const QString& line) { args << QStringLiteral("-c") << line; };
    command(QStringLiteral("MOUNT C \"%1\"").arg(dos.folder()));
    command(QStringLiteral("C:"));
    // mid(2) drops the "C:" of the DOS path, so "C:\GP2" gives "CD \GP2"; the drive was already
    // changed by the line before.
    command(QStringLiteral("CD ") + dosDir->mid(2));
    const QString line = (QStringList { *program } + job.arguments).join(QLatin1Char(' '));

    if (detached) {
        // The plan, and this object's hold on any work folder, is dropped as soon as DOSBox has
        // been launched, while the DOS program may still be reading the files.
        if (job.workFolder)
            return refusal(DosRunStatus::Refused,
                QStringLiteral("A DOS program that is not waited for cannot use files staged for it."));
        // A batch file started without CALL does not return to the lines after it, and EXIT would
        // not be reached.
        command(out.batch ? QStringLiteral("CALL ") + line : line);
        command(QStringLiteral("EXIT"));
        return std::nullopt;
    }

    try {
        // The pointer is shared: a folder brought by the job lives on with the caller, while one
        // made here goes when the last copy of the plan does.
        out.workFolder = job.workFolder ? job.workFolder : std::make_shared<DosWorkFolder>(dos);
    } catch (const harnix::RuntimeError& e) {
        return refusal(DosRunStatus::Refused, e.description());
    }
    // A folder brought by the job may have been made for another drive folder; its DOS path would
    // then point to a different place, or nowhere, on the drive mounted here.
    if (dos.dosPath(out.workFolder->hostPath()) != out.workFolder->dosPath())
        return refusal(DosRunStatus::Refused,
            QStringLiteral("The files staged for the DOS program lie in %1, which is not on DOS drive C: (%2).")
                .arg(out.workFolder->hostPath(), dos.folder()));
    const QString log = out.workFolder->dosFile(kLogName);
    const QString status = out.workFolder->dosFile(kStatusFile);
    // Nothing is redirected in this case, so no log file is made by these commands and the
    // result's output stays empty.
    if (out.batch && job.keepsOwnOutput) {
        command(QStringLiteral("CALL ") + line);
        command(QStringLiteral("ECHO %1>%2").arg(QString::fromLatin1(kBatchRan), status));
    } else if (out.batch) {
        // The output of a batch file's lines is caught only when a shell of its own runs it;
        // that shell ends with errorlevel 0, so there is no status to ask for afterwards.
        command(QStringLiteral("COMMAND /C %1 > %2").arg(line, log));
        command(QStringLiteral("ECHO %1>%2").arg(QString::fromLatin1(kBatchRan), status));
    } else {
        try {
            out.workFolder->writeFile(kStatusBatch, errorlevelBatch(status));
        } catch (const harnix::RuntimeError& e) {
            return refusal(DosRunStatus::Refused, e.description());
        }
        command(QStringLiteral("%1 > %2").arg(line, log));
        // The status batch must come directly after the program, since another command in between
        // could change the errorlevel it reads.
        command(QStringLiteral("CALL ") + out.workFolder->dosFile(kStatusBatch));
    }
    command(QStringLiteral("EXIT"));
    return std::nullopt;
}

void DosRunner::prepareProcess(QProcess& process, const Plan& plan) const
{
    process.setProgram(plan.program);
    process.setArguments(plan.arguments);
    process.setProcessEnvironment(dosboxEnvironment(QProcessEnvironment::systemEnvironment(), plan.hidden));
    // DOSBox keeps its screenshots and recordings in its working folder.
    const QString home = QFileInfo(logFilePath()).absolutePath();
    // The folder has to exist before the start, because a process whose working folder is missing
    // fails to start.
    QDir().mkpath(home);
    process.setWorkingDirectory(home);
}

// Judges an ended process from the strongest evidence down: a stop asked for by us, a crash, a
// non-zero exit code of DOSBox, and last a missing status file. Output and exit status are filled
// in whichever applies, so a failed run still shows what the program wrote.
DosRunResult DosRunner::collect(QProcess& process, const Plan& plan, DosRunStatus stopped) const
{
    DosRunResult result;
    result.dosboxOutput = QString::fromLocal8Bit(process.readAll());
    if (plan.workFolder) {
        result.output = harnix::readFileIfThere(plan.workFolder->hostFile(kLogName));
        const QByteArray status = harnix::readFileIfThere(plan.workFolder->hostFile(kStatusFile)).trimmed();
        if (!status.isEmpty()) {
            result.status = DosRunStatus::Ran;
            bool ok = false;
            // A status of "3" gives exit status 3. The word left after a batch file does not
            // convert, so the run counts as ran and exitStatus keeps its default.
            const int level = status.toInt(&ok);
            if (ok)
                result.exitStatus = level;
        }
    }
    try {
        harnix::writeFileAtomically(logFilePath(), result.output);
        // Set only after the log has been written, so a path in the result points to this run's
        // log even if the second write fails.
        result.logPath = logFilePath();
        harnix::writeFileAtomically(dosboxLogFilePath(), result.dosboxOutput.toLocal8Bit());
    } catch (const harnix::RuntimeError&) {
        // The run counts for what it did; a log that cannot be kept is only missing.
    }

    // At most the last 2000 characters are quoted, as the end of the output is the part nearest to
    // the failure.
    const QString said = result.dosboxOutput.trimmed().isEmpty()
        ? QString()
        : QStringLiteral("\n\nDOSBox said:\n") + result.dosboxOutput.trimmed().right(2000);
    // This test must precede the one for a crash: a killed process also reports CrashExit and
    // would otherwise be shown as an abnormal end.
    if (stopped == DosRunStatus::Cancelled) {
        result.status = DosRunStatus::Cancelled;
        result.message = QStringLiteral("The DOS program was stopped.");
    } else if (stopped == DosRunStatus::TimedOut) {
        result.status = DosRunStatus::TimedOut;
        result.message = QStringLiteral("The DOS program did not end within %1 seconds; DOSBox was stopped.")
                             .arg(plan.timeoutMs / 1000.0);
    } else if (process.exitStatus() == QProcess::CrashExit) {
        result.status = DosRunStatus::DosBoxFailed;
        result.message = QStringLiteral("DOSBox ended abnormally.") + said;
    } else if (process.exitCode() != 0) {
        result.status = DosRunStatus::DosBoxFailed;
        result.message = QStringLiteral("DOSBox ended with exit status %1.").arg(process.exitCode()) + said;
    } else if (result.status != DosRunStatus::Ran) {
        result.status = DosRunStatus::NotRun;
        result.message = QStringLiteral("DOSBox ended without running the DOS program.") + said;
    }
    return result;
}

// The signal is queued, so the caller gets the return value of start before it hears of the
// refusal. With this object as context the call is dropped if the runner is destroyed first.
void DosRunner::emitLater(const DosRunResult& result)
{
    QMetaObject::invokeMethod(
        this,
        [this, result] {
            if (result.ran())
                Q_EMIT finished(result);
            else
                Q_EMIT failed(result);
        },
        Qt::QueuedConnection);
}

// True means that a launch was attempted, not that it succeeded: a DOSBox that fails to start is
// reported through failed like any other bad end.
bool DosRunner::start(const DosJob& job)
{
    if (isRunning()) {
        emitLater(refusal(DosRunStatus::Refused, QStringLiteral("A DOS program is running already.")));
        return false;
    }
    Plan plan;
    if (std::optional<DosRunResult> refused = this->plan(job, false, plan)) {
        emitLater(*refused);
        return false;
    }
    m_running = plan;
    // Ran stands here for "not stopped by us"; stop replaces it with the reason.
    m_stopped = DosRunStatus::Ran;
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    prepareProcess(*m_process, plan);
    endWithParent(*m_process);

    // Clears the run's state before it emits, so isRunning is already false in the receiving slot
    // and a new run can be started from there. The process is deleted later because this code runs
    // inside one of its own signals.
    const auto done = [this](const DosRunResult& result) {
        QProcess* process = m_process;
        m_process = nullptr;
        m_running = Plan(); // the work folder goes unless the caller keeps it
        process->deleteLater();
        if (result.ran())
            Q_EMIT finished(result);
        else
            Q_EMIT failed(result);
    };
    connect(m_process, &QProcess::errorOccurred, this, [this, done](QProcess::ProcessError error) {
        // The other errors are ignored here because a crash is followed by finished, which reports
        // it. A failed start has no finished signal and has to be reported from this handler.
        if (error != QProcess::FailedToStart || m_process == nullptr)
            return;
        done(refusal(DosRunStatus::DosBoxFailed,
            QStringLiteral("DOSBox (%1) could not be started: %2").arg(m_running.program, m_process->errorString())));
    });
    connect(m_process, &QProcess::finished, this, [this, done](int, QProcess::ExitStatus) {
        if (m_process == nullptr)
            return;
        // collect is evaluated before done is entered, while m_running still holds the work folder
        // with the files to read.
        done(collect(*m_process, m_running, m_stopped));
    });
    // A negative timeout sets no limit. The timer is a child of the process object and is deleted
    // with it.
    if (plan.timeoutMs >= 0) {
        auto* timer = new QTimer(m_process);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this] { stop(DosRunStatus::TimedOut); });
        timer->start(plan.timeoutMs);
    }
    // Starting comes after all connections are made, as a failed start can be reported from within
    // this very call.
    m_process->start();
    return true;
}

bool DosRunner::isRunning() const
{
    return m_process != nullptr;
}

void DosRunner::cancel()
{
    stop(DosRunStatus::Cancelled);
}

void DosRunner::stop(DosRunStatus why)
{
    // The first reason wins: a cancel that follows a timeout leaves TimedOut in place. kill
    // returns at once, and the result comes later through the finished handler.
    if (m_process == nullptr || m_stopped != DosRunStatus::Ran)
        return;
    m_stopped = why;
    m_process->kill();
}

DosRunResult DosRunner::run(const DosJob& job)
{
    // The watch lives just as long as the wait, and a termination request during it becomes an
    // ordinary cancel.
    harnix::TerminationWatch signals;
    connect(&signals, &harnix::TerminationWatch::requested, this, &DosRunner::cancel);
    DosRunResult result = startAndWait(job);
    // Both conditions are needed: a signal that arrives when the program has already ended leaves
    // its result as it is, and a cancel from elsewhere carries no signal number.
    if (signals.received() != 0 && result.status == DosRunStatus::Cancelled) {
        result.signal = signals.received();
        result.message = QStringLiteral("DOSBox was stopped: %1 was asked to end (signal %2).")
                             .arg(QCoreApplication::applicationName())
                             .arg(result.signal);
    }
    return result;
}

// The nested loop goes on handling the program's other events, so slots and timers of the caller
// can run before this returns.
DosRunResult DosRunner::startAndWait(const DosJob& job)
{
    std::optional<DosRunResult> ended;
    QEventLoop loop;
    const auto end = [&](const DosRunResult& result) {
        ended = result;
        loop.quit();
    };
    const QMetaObject::Connection finishedConnection = connect(this, &DosRunner::finished, &loop, end);
    const QMetaObject::Connection failedConnection = connect(this, &DosRunner::failed, &loop, end);
    // start() always reports, also a refusal; the loop ends with it.
    start(job);
    // A result may already have come from within start. quit has no effect on a loop that is not
    // running yet, so entering exec then would wait for a signal already sent.
    if (!ended)
        loop.exec();
    // The handler refers to local variables of this call, so it must not outlive it.
    disconnect(finishedConnection);
    disconnect(failedConnection);
    // No result here means the loop was ended by something other than the run, such as the
    // application quitting.
    return ended ? *ended : endNow();
}

// For a wait ended from outside: stops a DOSBox still running and waits for its end here.
DosRunResult DosRunner::endNow()
{
    std::optional<DosRunResult> ended;
    // Destroying receiver cuts both connections. It is declared after ended and so goes first,
    // which keeps the handler from writing to a variable that is gone.
    const QObject receiver;
    const auto keep = [&ended](const DosRunResult& result) { ended = result; };
    connect(this, &DosRunner::finished, &receiver, keep);
    connect(this, &DosRunner::failed, &receiver, keep);
    if (m_process != nullptr) {
        stop(DosRunStatus::Cancelled);
        // Its finished signal comes from inside the wait, and with it the result.
        m_process->waitForFinished(kEndWaitMs);
    }
    if (ended)
        return *ended;
    // Reached when no process was running, for instance with a refusal still queued, or when the
    // killed DOSBox did not end within the wait.
    return refusal(DosRunStatus::Cancelled,
        QStringLiteral("The DOS run was ended before it finished: %1 is closing.")
            .arg(QCoreApplication::applicationName()));
}

// Launches DOSBox and lets go of it: no timeout, no log and no exit status are collected, and it
// is not tied to the life of this program. Started therefore says only that DOSBox was launched,
// not that the DOS program ran.
DosRunResult DosRunner::startDetached(const DosJob& job)
{
    Plan plan;
    if (std::optional<DosRunResult> refused = this->plan(job, true, plan))
        return *refused;
    QProcess process;
    prepareProcess(process, plan);
    // DOSBox's own messages of this run, from a fresh file; both channels append to it.
    QFile::remove(dosboxLogFilePath());
    process.setStandardOutputFile(dosboxLogFilePath(), QIODevice::Append);
    process.setStandardErrorFile(dosboxLogFilePath(), QIODevice::Append);
    if (!process.startDetached())
        return refusal(DosRunStatus::DosBoxFailed,
            QStringLiteral("DOSBox (%1) could not be started: %2").arg(plan.program, process.errorString()));
    DosRunResult result;
    result.status = DosRunStatus::Started;
    return result;
}

} // namespace velmora::game
