#pragma once

#include "track/track_info.h"

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velmora::harnix {
class Messages;
}

namespace velmora::track::ui {

// The "Track File Info" frame (fraFileInfo) of the file manager: the #GP2INFO fields of the selected
// track in borderless boxes that look like labels until they get the focus, and the Save button.
class TrackInfoPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit TrackInfoPanel(harnix::Messages& messages, QWidget* parent = nullptr);

    // Fills the fields (Author into its label) and empties the "Car Setup" row.
    void ShowTrackInfo(const TrackInfo& info);
    // Empties every field.
    void ClearInfo();
    // The fields' current texts; Author from its label, line breaks of Misc as CR LF.
    TrackInfo panelInfo() const;

    // The "Car Setup" row's text ("Yes" or "No" from the file manager).
    void setSetupText(const QString& text);
    // The file Save writes.
    void setTrackPath(const QString& path);
    QString trackPath() const { return m_path; }
    // Only a readable track file is offered for saving; a damaged block is not.
    void setSaveEnabled(bool enabled);

Q_SIGNALS:
    // The block and the checksum of `path` were written.
    void infoSaved(const QString& path);

private:
    void saveInfo();

    harnix::Messages& m_messages;
    QString m_path;
    QLineEdit* m_name;
    QLineEdit* m_country;
    QLabel* m_author;
    QLineEdit* m_year;
    QLineEdit* m_event;
    QPlainTextEdit* m_misc;
    QLineEdit* m_laps;
    QLineEdit* m_slot;
    QLineEdit* m_ware;
    QLineEdit* m_length;
    QLineEdit* m_race;
    QLineEdit* m_qual;
    QLabel* m_setup;
    QPushButton* m_save;
};

} // namespace velmora::track::ui
