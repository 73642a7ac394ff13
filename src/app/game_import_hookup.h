#pragma once

#include <QObject>
#include <QPointer>

namespace velmora::workflow::ui {
class ImportDialog;
}

namespace velmora::app {

class MainWindow;

// The import from the game (File > Import > "Data &from Gp2...", the toolbar's "Import"). One
// object per main window, its child; it keeps the dialog once shown.
class GameImportCommand : public QObject {
    Q_OBJECT
public:
    explicit GameImportCommand(MainWindow& window);

    // The hand-over: what is on screen goes into the working copy first.
    void showDialog();
    // New unloads the import dialog, so the next one starts with its initial boxes.
    void unloadDialog();

private:
    MainWindow& m_window;
    QPointer<workflow::ui::ImportDialog> m_dialog;
};

// Connects the import entries and the Misc page's game transfers ("&Export", "&Import"); the
// window keeps the command.
GameImportCommand* hookUpGameImport(MainWindow& window);

} // namespace velmora::app
