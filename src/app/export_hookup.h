#pragma once

#include <QObject>
#include <QPointer>

namespace velmora::workflow::ui {
class ExportDialog;
}

namespace velmora::app {

class MainWindow;

// The export to the game (File > Export > "&Data to Gp2...", the toolbar's "Export"). One object
// per main window, its child; it keeps the dialog once shown.
class ExportCommand : public QObject {
    Q_OBJECT
public:
    explicit ExportCommand(MainWindow& window);

    // The hand-over: what is on screen goes into the working copy first; the dialog does not
    // block the main window.
    void showDialog();
    // New unloads the export dialog, so the next one starts with its initial boxes.
    void unloadDialog();

private:
    MainWindow& m_window;
    QPointer<workflow::ui::ExportDialog> m_dialog;
};

// Connects the entries; the window keeps the command.
ExportCommand* hookUpExport(MainWindow& window);

} // namespace velmora::app
