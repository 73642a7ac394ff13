#pragma once

#include "workflow/season_import.h"

#include <QDialog>
#include <QList>

#include <functional>

class QCheckBox;
class QPushButton;

namespace velmora::harnix {
class Messages;
}
namespace velmora::season {
class SeasonDocument;
}
namespace velmora::game {
struct GameInstall;
}

namespace velmora::workflow::ui {

class SelectAllBoxes;

// What the import dialog works on; the main window fills it in.
struct ImportDialogHost {
    harnix::Messages& messages;
    game::GameInstall& game;
    season::SeasonDocument& document;
    // After a successful import: the aids grid, the tree and the tabs from the working copy.
    std::function<void(const ImportResult&)> imported;
};

// ImportDialog, "Import From Gp2": which slots and kinds of data to read back from the game. Shown
// modally and only hidden when closed, so the boxes keep their state for the run.
class ImportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ImportDialog(ImportDialogHost host, QWidget* owner = nullptr);

    // The boxes as the import takes them; "Lap Times" only while it is enabled.
    ImportOptions options() const;
    // The import; errors end it in the standard error box and the dialog stays open.
    void importFromGame();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCheckBox* addBox(const QString& name, const QString& caption, bool checked);

    ImportDialogHost m_host;
    QList<QCheckBox*> m_tracks;
    QCheckBox* m_trackName = nullptr;
    QCheckBox* m_lap = nullptr;
    QCheckBox* m_trackLength = nullptr;
    QCheckBox* m_ware = nullptr;
    QCheckBox* m_point = nullptr;
    QCheckBox* m_time = nullptr;
    QCheckBox* m_settings = nullptr;
    QCheckBox* m_all = nullptr;
    SelectAllBoxes* m_selectAll = nullptr;
};

} // namespace velmora::workflow::ui
