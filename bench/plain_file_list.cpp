// What the file manager benchmark compares velm with: the bare window of bare_window.cpp with, in
// place of its label, a plain Qt list of one folder's files in three columns (name, size,
// modified), filled from QDir as any Qt program would; it reports its first paint as velm does.
#include "support/first_paint_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSize>
#include <QStatusBar>
#include <QTreeWidget>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: plain_file_list FOLDER\n", stderr);
        return 2;
    }
    velmora::bench::FirstPaintWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open..."));
    file->addAction(QStringLiteral("E&xit"));
    window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));

    auto* list = new QTreeWidget;
    list->setRootIsDecorated(false);
    list->setHeaderLabels({ QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Modified") });
    const QFileInfoList files = QDir(QString::fromLocal8Bit(argv[1])).entryInfoList(QDir::Files, QDir::Name);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(files.size());
    for (const QFileInfo& info : files) {
        rows << new QTreeWidgetItem(QStringList { info.fileName(), QString::number((info.size() + 500) / 1000) + " kb",
            info.lastModified().toString(QStringLiteral("yyyy-MM-dd")) });
    }
    list->addTopLevelItems(rows);
    window.setCentralWidget(list);
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    const QSize area = window.screen()->availableGeometry().size();
    window.resize(QSize(area.width() * 2 / 3, area.height() * 2 / 3).expandedTo(QSize(605, 452)));
    window.show();
    return QApplication::exec();
}
