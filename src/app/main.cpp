#include "app/after_first_paint.h"
#include "app/app_info.h"
#include "app/command_line.h"
#include "app/desktop_identity.h"
#include "app/end_on_signal.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "app/startup_trace.h"
#include "controls/program_style.h"
#include "controls/qt_dialogs.h"
#include "controls/qt_messages.h"
#include "harnix/program_dir.h"
#include "harnix/termination_watch.h"

#include <QApplication>
#include <QFont>

#include <cstdio>

namespace {

QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int wrongOption(const velmora::app::StartRequest& request)
{
    std::fprintf(stderr, "velm: %s\nTry velm --help for the options.\n", request.error.toLocal8Bit().constData());
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    using velmora::app::StartRequest;
    // The options are read before any window is made: --help, --version and a wrong option need no
    // display.
    const StartRequest early = velmora::app::parseCommandLineBeforeQt(argumentsOf(argc, argv));
    if (early.action == StartRequest::Action::Help || early.action == StartRequest::Action::Version) {
        const QString text = early.action == StartRequest::Action::Help ? velmora::app::velmHelpText()
                                                                        : velmora::app::velmVersionText();
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (early.action == StartRequest::Action::WrongOption)
        return wrongOption(early);
    if (!early.namesDisplay && !velmora::app::displayAvailable()) {
        std::fprintf(stderr,
            "velm: no display found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
            "Start it from a desktop session, or under Xvfb: xvfb-run velm\n");
        return 1;
    }
    QApplication app(argc, argv);
    // Qt has taken its own options out of argv by now; what is left is ours.
    const StartRequest request = velmora::app::parseCommandLine(argumentsOf(argc, argv));
    if (request.action == StartRequest::Action::WrongOption)
        return wrongOption(request);
    // From here on a signal to end leaves nothing behind: the window ends as File > Exit ends it.
    velmora::harnix::TerminationWatch endSignals;
    velmora::controls::useProgramStyle();
    // The desktop matches the window to its entry by this name (Wayland's app id).
    QGuiApplication::setDesktopFileName(velmora::app::applicationId());
    // The windows are laid out for the small dialog font of their time.
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);

    velmora::controls::QtMessages messages;
    velmora::controls::QtDialogs dialogs;
    velmora::app::MainWindow window(messages, dialogs);
    messages.setOwner(&window);
    velmora::app::EndOnSignal endOnSignal(window, endSignals);
    QObject::connect(&endOnSignal, &velmora::app::EndOnSignal::ended, &app, [] { QCoreApplication::exit(0); });
    // Reading the icon theme and decoding the picture can wait for the window.
    velmora::app::runAfterFirstPaint(window,
        [] { QApplication::setWindowIcon(velmora::app::applicationIcon(velmora::harnix::programDirectory())); });
    velmora::app::traceStartupIfAsked(window);
    velmora::app::runLoadSequence(window, request.season);
    return QApplication::exec();
}
