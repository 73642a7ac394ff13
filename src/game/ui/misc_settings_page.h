#pragma once

#include "season/misc_settings.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace velmora::harnix {
class Messages;
}

namespace velmora::game::ui {

// The "Misc Settings" page (inside the frame fraMisc): player car, global settings and the
// driving-aid grid.
class MiscSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit MiscSettingsPage(harnix::Messages& messages, QWidget* parent = nullptr);

    season::MiscSettings settings() const;
    // Moves every control whose value lies within its range (others keep theirs), then ShowAids(aids).
    void setSettings(const season::MiscSettings& settings);

    // 35 characters "1"/"0"; "" changes nothing, a short text turns the rest off.
    void ShowAids(const QString& aids);
    QString aidsString() const;
    // The game's default aids.
    void DriveHelpDefault();
    // "GP2 Default": the game's own settings on the page; chkCCFuel keeps its value and nothing is
    // stored until the page is.
    void gp2Default();

    // cmdExportSettings, cmdImportSettings, cmdDefaultSettings: connected by the game transfers.
    QPushButton* exportButton() const;
    QPushButton* importButton() const;
    QPushButton* defaultButton() const;

    // Pounds as the weight labels show them: "1313lb (596kg)".
    static QString weightText(int pounds);
    // Miles per hour as the pit speed label shows them: "50mph (80km/h)".
    static QString speedText(int mph);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void askYear();
    // Space toggles the aid, the arrow keys move through the grid; false for other keys.
    bool aidKey(QLabel* image, int key);
    void setAid(QLabel* image, bool on);

    harnix::Messages& m_messages;
    QList<QScrollBar*> m_bars; // in the order of the page's bar table
    QList<QCheckBox*> m_checks; // in the order of the page's check box table
    QList<QLabel*> m_aids; // row by row, Rookie to Ace, aids 0..6
    std::array<QPixmap, 14> m_aidPictures; // aid 0..6, off then on
    QLabel* m_yearLabel = nullptr;
    QScrollBar* m_yearBar = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_default = nullptr;
};

} // namespace velmora::game::ui
