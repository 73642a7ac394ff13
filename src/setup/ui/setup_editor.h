#pragma once

#include "game/game_state_file.h"
#include "setup/car_setup.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QTabWidget;

namespace velmora::harnix {
class FileTools;
}
namespace velmora::harnix {
class Messages;
}

namespace velmora::setup::ui {

// SetupEditor, the "Gp2 Setup File Editor": one player car setup field by field, saved as the
// qualifying setup, the race setup or both into one track file.
class SetupEditor : public QDialog {
    Q_OBJECT
public:
    // `captionSuffix` follows "Gp2 Setup File Editor" (" - Qual Setup", " - Race Setup" or "").
    // The work files (tmpsetup.Qtm, .Rtm) live in workDir, the running copy's own folder.
    SetupEditor(harnix::Messages& messages, harnix::FileTools& file, QString workDir, QString trackPath,
        const QString& captionSuffix = QString(), QWidget* parent = nullptr);
    ~SetupEditor() override;

    // The controls as the record a save writes: bytes 8 and 10-15 are 0.
    CarSetup record() const;
    // Puts a record into the controls, each wheel keeping its own values. A value no control can
    // show becomes the nearest one it can, and one message names every field so moved; nothing is
    // written until the user saves.
    void setRecord(const CarSetup& setup);
    // Reads a game setup file (or a work file laid out like one) into the controls.
    void loadSetupFile(const QString& path);

    bool symmetricalEditing() const { return m_symmetrical; }
    void setSymmetricalEditing(bool on);

    // The work file of a kind in the program's File folder.
    QString workFile(game::RecordKind kind) const;

    // The menu commands; each reports its own errors.
    void newSetup();
    void openSetupFile();
    void saveQualAndRace();
    void saveQual();
    void saveRace();
    void closeEditor();
    void toggleSymmetricalEditing();

    // Renews the track's checksum after a save; WriteChecksum unless a test watches the calls.
    using ChecksumWriter = std::function<void(const QString& path, harnix::Messages& messages)>;
    void setChecksumWriter(ChecksumWriter writer) { m_writeChecksum = std::move(writer); }

    // Closing in any way (E&xit, the window's close button, Escape) removes the work files.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class BoxKind { Wing, Gear, Damper };
    struct BoxRule {
        BoxKind kind;
        int minimum;
        int maximum;
        int gear = -1; // 0-5 for a gear box
        QLineEdit* pair = nullptr; // the same box of the other wheel
    };
    struct WheelControls {
        QLineEdit* packers = nullptr;
        QLineEdit* fastBump = nullptr;
        QLineEdit* fastRebound = nullptr;
        QLineEdit* slowBump = nullptr;
        QLineEdit* slowRebound = nullptr;
        QComboBox* spring = nullptr;
        QScrollBar* height = nullptr;
        QLabel* heightLabel = nullptr;
    };

    QWidget* buildMiscPanel();
    QWidget* buildAxlePanel(bool front);
    QWidget* buildWheelFrame(bool front, int side, QWidget* parent);
    void buildMenus();
    QLineEdit* addBox(QWidget* parent, const QString& name, int maxLength, bool rightAligned, BoxRule rule);
    void pairWheels(WheelControls& left, WheelControls& right);
    void fillLists();

    void boxChanged(QLineEdit* box);
    void boxLeft(QLineEdit* box);
    void checkGear(QLineEdit* box, int gear);
    // The focused box as if the focus had left it, so a save never takes a half-typed value.
    void settleFocusedBox();
    void showBrake(int value);
    void showSetup(const CarSetup& setup);
    void save(const QList<game::RecordKind>& kinds, const QString& source);
    void deleteWorkFiles() const;

    harnix::Messages& m_messages;
    harnix::FileTools& m_file;
    QString m_workDir;
    QString m_trackPath;
    ChecksumWriter m_writeChecksum;
    bool m_symmetrical = false;

    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_gears[6] = {};
    QLineEdit* m_frontWing = nullptr;
    QLineEdit* m_rearWing = nullptr;
    QComboBox* m_rollFront = nullptr;
    QComboBox* m_rollRear = nullptr;
    QScrollBar* m_brake = nullptr;
    QLabel* m_brakeFront = nullptr;
    QLabel* m_brakeRear = nullptr;
    WheelControls m_front[2];
    WheelControls m_rear[2];
    QAction* m_symmetricalEntry = nullptr;
    QHash<QLineEdit*, BoxRule> m_rules;
};

} // namespace velmora::setup::ui
