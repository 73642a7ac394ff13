#pragma once

#include "namespaces.h"
#include "workflow/season_export.h"

#include <QDialog>
#include <QList>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QUrl;

namespace velmora::harnix {
class Messages;
}
namespace velmora::season {
class SeasonDocument;
}
namespace velmora::harnix {
class clsFile;
}
namespace velmora::game {
struct GameInstall;
}

namespace velmora::workflow::ui {

class SelectAllBoxes;

// ExportDialog: which slots and kinds of data the export takes. Shown without blocking the main
// window and hidden, not destroyed, when closed, so the boxes keep their state for the run.
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    ExportDialog(SeasonDocument& document, GameInstall& game, const QString& programDir, Messages& messages,
        clsFile& files, QWidget* owner = nullptr);

    // Applies the showing rules (slots from SlotOccupied, the state-file boxes, the GP2Edit box),
    // then shows the dialog and brings it to the front.
    void Show();
    void cmdExport_Click();

    // The options the boxes stand for now.
    ExportOptions options() const;

    // How Export.bat is opened; the system's "open" unless a test puts its own.
    void setBatchOpener(std::function<bool(const QUrl&)> opener) { m_openBatch = std::move(opener); }

    // How many restore points the export keeps (the registry's settings).
    void setRestoreLimits(const RestoreLimits& limits) { m_restoreLimits = limits; }

    // "Select/Deselect All": 1 when its last action was a deselect, 2 after a select.
    int selectAllState() const;

Q_SIGNALS:
    // After every export attempt, with the edition the export found (0 when unrecognised).
    void editionDetected(int exeVersion);
    // After a finished export, with its report for the status bar.
    void exported(const QString& report);

private:
    SeasonDocument& m_document;
    GameInstall& m_game;
    QString m_programDir;
    Messages& m_messages;
    clsFile& m_files;
    std::function<bool(const QUrl&)> m_openBatch;
    RestoreLimits m_restoreLimits;

    QList<QCheckBox*> m_slots; // chkTrack_0 .. chkTrack_15
    QList<QCheckBox*> m_data; // in ExportData order
    SelectAllBoxes* m_selectAll = nullptr;
    QLabel* m_note = nullptr;
    bool m_running = false;
};

} // namespace velmora::workflow::ui
