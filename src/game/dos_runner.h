#pragma once

#include "game/dos_drive.h"
#include "game/dos_settings.h"
#include "game/dos_work_folder.h"

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QProcess;

namespace velmora::game {

// One DOS program to run: GP2, gp2hipic.exe, a GP2Edit patch program or a batch file.
struct DosJob {
    QString program; // host path of a .exe, .com or .bat on the DOS drive
    // The words after the program, each already a DOS text (mapped paths, switches). Only
    // letters, digits and \ : . - _ # ~ ! $ ' ( ) @ { } / + = & ^ pass: nothing that DOS would read
    // as a redirection, a pipe, a variable or a second word.
    QStringList arguments;
    QString workingDir; // host folder on the drive to start in; "" = the program's folder
    // Files staged for the run (Export.bat, pictures), kept until the run has ended. Without
    // one the runner makes its own for its log.
    std::shared_ptr<DosWorkFolder> workFolder;
    // No DOSBox window and no sound (SDL's dummy drivers), for a tool that asks nothing: the run
    // is then seen only through its output and a Cancel. Without a display this is always so.
    bool hidden = false;
    // A batch file that sends each line's output to files of its own: it is CALLed, so that
    // CALLs inside it return (under COMMAND /C, which catches output, they do not).
    bool keepsOwnOutput = false;
    // A waited-for run that has not ended after this long is stopped (TimedOut); < 0 waits as
    // long as it takes.
    int timeoutMs = -1;
};

enum class DosRunStatus {
    Started, // detached: DOSBox is running
    Ran, // the program ran to its end; exitStatus tells how, where DOS tells
    Refused, // something that cannot be put onto the DOS command line, or no usable drive
    DosBoxMissing, // the DOSBox command names no program
    DosBoxFailed, // DOSBox could not be started, crashed or ended with an error
    ProgramMissing, // the program is not there
    NotRun, // DOSBox ended without running the program
    Cancelled, // by cancel(), or by a termination signal to a blocking run()
    TimedOut,
};

struct DosRunResult {
    DosRunStatus status = DosRunStatus::NotRun;
    QString message; // the text to show the user when status is neither Started nor Ran
    // The program's errorlevel. DOS keeps none across a batch file run for its output, so a
    // batch file has none.
    std::optional<int> exitStatus;
    QByteArray output; // what the program wrote to standard output, as DOS wrote it
    QString logPath; // where that output was kept ("" when it could not be written)
    QString dosboxOutput; // what DOSBox itself printed
    int signal = 0; // the termination signal that stopped a blocking run(), 0 for none

    bool ran() const { return status == DosRunStatus::Ran; }
    // Ran, and said nothing went wrong.
    bool succeeded() const { return ran() && exitStatus.value_or(0) == 0; }
};

// A batch file that writes the errorlevel it finds (0 to 255) into `statusFile`, a DOS path ("%1"
// takes the batch's first word). DOS can only ask "at least n?", so the first yes from the top is it.
QByteArray errorlevelBatch(const QString& statusFile);

// Starts DOS programs in DOSBox with DOS drive C: mounted: the configured folder, else the game
// folder. The DOSBox argument list is built here from checked texts only, and DOSBox is started
// without a shell. The program's output goes to <data folder>/Dos/last-run.log, DOSBox's own
// to Dos/dosbox.log.
class DosRunner : public QObject {
    Q_OBJECT
public:
    DosRunner(DosSettings settings, QString gp2Dir, QObject* parent = nullptr);
    ~DosRunner() override; // a DOSBox still running is stopped

    const DosSettings& settings() const { return m_settings; }
    // The drive the jobs' paths must lie on, to map the paths given as arguments.
    DosDrive drive() const;
    QString driveFolder() const;

    // Asynchronous: true when DOSBox is starting; finished or failed follows in every case, also
    // when start refuses the job (then from the event loop). One run at a time.
    bool start(const DosJob& job);
    bool isRunning() const;
    // Stops a running DOSBox; failed follows with Cancelled.
    void cancel();

    // Waits for the run to end, or for the job's time-out. Meanwhile SIGINT, SIGTERM and SIGHUP
    // stop DOSBox (Cancelled, with the signal) instead of ending the process at once, so that
    // the caller can clear away and then end.
    DosRunResult run(const DosJob& job);
    // start, and the report that follows, waited for in an event loop of its own; the window's
    // progress form runs its dialog meanwhile. Should the application end the loop from outside
    // (its quit ends every event loop), DOSBox is stopped and its end waited for without one, so
    // that there is a result all the same: that run's, or Cancelled.
    DosRunResult startAndWait(const DosJob& job);

    // Why no DOS program can be run now ("" when one can): no folder for drive C:, a folder DOSBox
    // cannot mount, no DOSBox, a DOSBox configuration file that is missing. Writes nothing.
    QString runProblem() const;

    // Starts the program and does not look after it: no log of its output, no work folder
    // (a job that brings one is refused: it would go while DOSBox still needs it). Started on
    // success.
    DosRunResult startDetached(const DosJob& job);

    // The arguments DOSBox is given for a job, and the refusal when there is one.
    struct Plan {
        QString program;
        QStringList arguments;
        std::shared_ptr<DosWorkFolder> workFolder;
        bool batch = false;
        bool hidden = false;
        int timeoutMs = -1;
    };
    std::optional<DosRunResult> plan(const DosJob& job, bool detached, Plan& out) const;

    static QString logFilePath(); // <data folder>/Dos/last-run.log
    static QString dosboxLogFilePath(); // <data folder>/Dos/dosbox.log
    // The environment DOSBox runs in: without a display (no DISPLAY, no WAYLAND_DISPLAY) SDL
    // is told to draw and play nowhere, unless the caller's environment chose a driver already.
    // A hidden run always gets the dummy drivers.
    static QProcessEnvironment dosboxEnvironment(const QProcessEnvironment& base, bool hidden = false);

Q_SIGNALS:
    void finished(const velmora::game::DosRunResult& result); // the program ran, whatever its errorlevel
    void failed(const velmora::game::DosRunResult& result); // it did not; cancelling included

private:
    std::optional<DosRunResult> checkSetup(Plan& out) const;
    void prepareProcess(QProcess& process, const Plan& plan) const;
    DosRunResult collect(QProcess& process, const Plan& plan, DosRunStatus stopped) const;
    void emitLater(const DosRunResult& result);
    void stop(DosRunStatus why);
    DosRunResult endNow();

    DosSettings m_settings;
    QString m_gp2Dir;
    QProcess* m_process = nullptr;
    Plan m_running;
    DosRunStatus m_stopped = DosRunStatus::Ran; // Cancelled or TimedOut once stopped
};

} // namespace velmora::game

Q_DECLARE_METATYPE(velmora::game::DosRunResult)
