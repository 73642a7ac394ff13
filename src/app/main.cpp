#include "app/app_info.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "controls/qt_dialogs.h"
#include "controls/qt_messages.h"
#include "namespaces.h"

#include <QApplication>
#include <QFont>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (!velmora::app::displayAvailable()) {
        std::fprintf(stderr,
            "velm: no display found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
            "Start it from a desktop session, or under Xvfb: xvfb-run velm\n");
        return 1;
    }
    QApplication app(argc, argv);
    // The windows are laid out for the small dialog font of their time.
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
    // Qt has taken its own options out of argv by now; what is left is the season path.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    velmora::controls::QtMessages messages;
    velmora::controls::QtDialogs dialogs;
    velmora::app::MainWindow window(messages, dialogs);
    messages.setOwner(&window);
    velmora::app::runLoadSequence(window, velmora::app::commandLineText(arguments));
    return QApplication::exec();
}
