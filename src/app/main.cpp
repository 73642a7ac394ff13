#include "app_info.h"

#include <QApplication>
#include <QMainWindow>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (!displayAvailable()) {
        std::fprintf(stderr, "velm: no display found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                             "Start it from a desktop session, or under Xvfb: xvfb-run velm\n");
        return 1;
    }
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(untitledTitle());
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
