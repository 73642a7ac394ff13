#pragma once

#include "track/cc_setup.h"
#include "track/pit_stop.h"

#include <QDialog>
#include <QString>

#include <array>
#include <optional>

class QComboBox;
class QGroupBox;
class QPushButton;
class QTabWidget;

namespace velmora::harnix {
class Messages;
}
namespace velmora::controls {
class UpDown;
}

namespace velmora::track::ui {

// "CC Car Settings": the computer cars' setup and pit-stop strategy of one track file, on two tabs.
// Each record is copied into a work file in workDir (the running copy's own folder), edited there and copied back on
// "&Save". A record the track file does not locate is reported; its tab then stays empty and
// disabled, and nothing is written for it. Closing the dialog in any way deletes the work files.
class CCSettingsDialog : public QDialog {
    Q_OBJECT
public:
    CCSettingsDialog(
        harnix::Messages& messages, const QString& workDir, const QString& trackPath, QWidget* parent = nullptr);
    ~CCSettingsDialog() override;

    // The opening steps: the first tab, LoadPitStop, LoadCCSetup. False when the dialog closed
    // itself: an error while loading, or neither record found.
    bool load();

    void LoadPitStop();
    void LoadCCSetup();
    void SaveCCSetup();
    void SavePitStop();
    // Hourglass pointer, both records (those located), the checksum; the dialog stays open unless a
    // save failed.
    void save();

    const QString& trackPath() const { return m_track; }
    QString ccSetupWorkFile() const;
    QString pitStopWorkFile() const;
    // Where the records were found at opening; nullopt for one that was not.
    std::optional<qint64> ccSetupPosition() const { return m_ccPosition; }
    std::optional<qint64> pitStopPosition() const { return m_pitPosition; }

    // The controls' values as they would be saved.
    CCSetup ccSetup() const;
    PitStopStrategy pitStop() const;

    QTabWidget* tabs() const { return m_tabs; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* closeButton() const { return m_close; }
    QComboBox* tyreBox() const { return m_tyre; }

public Q_SLOTS:
    void done(int result) override;

private:
    QWidget* buildSetupTab();
    QWidget* buildPitStopTab();
    controls::UpDown* addUpDown(
        QGroupBox* frame, int row, const QString& caption, const QString& name, int min, int max, int value);
    void percentageChanged(controls::UpDown* changed);
    // A record that cannot be found shows nothing that could pass for its fields.
    void blankTab(QWidget* tab);

    harnix::Messages& m_messages;
    QString m_workDir;
    QString m_track;
    QTabWidget* m_tabs = nullptr;
    QWidget* m_setupTab = nullptr;
    QWidget* m_pitStopTab = nullptr;
    controls::UpDown* m_front = nullptr;
    controls::UpDown* m_rear = nullptr;
    std::array<controls::UpDown*, 6> m_gears {};
    controls::UpDown* m_grip = nullptr;
    controls::UpDown* m_brake = nullptr;
    controls::UpDown* m_acceleration = nullptr;
    controls::UpDown* m_air = nullptr;
    controls::UpDown* m_fuel = nullptr;
    QComboBox* m_tyre = nullptr;
    std::array<controls::UpDown*, kPitStopFieldCount> m_pitStop {};
    std::array<controls::UpDown*, 3> m_percentages {};
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
    std::optional<qint64> m_ccPosition;
    std::optional<qint64> m_pitPosition;
    bool m_loading = false;
    bool m_closed = false;
};

} // namespace velmora::track::ui
