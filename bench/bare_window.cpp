// What the start-up benchmark compares velm with: a bare QMainWindow of the main window's first size
// (two thirds of the screen's free area, at least 605 x 452) with
// a menu bar, one text label and a status bar (the least a window with menus and text costs: the
// platform, the font configuration and the first font), started the same way and reporting its
// first paint as velm does.
#include "support/first_paint_window.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSize>
#include <QStatusBar>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    velmora::bench::FirstPaintWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open..."));
    file->addAction(QStringLiteral("E&xit"));
    window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
    window.setCentralWidget(new QLabel(QStringLiteral("Gp2 Track's")));
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    const QSize area = window.screen()->availableGeometry().size();
    window.resize(QSize(area.width() * 2 / 3, area.height() * 2 / 3).expandedTo(QSize(605, 452)));
    window.show();
    return QApplication::exec();
}
