#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace velmora::harnix {
class Registry;
}

namespace velmora::app {

// AboutDialog: version, disclaimer, usage count and a rotating list of credits. Any click closes it.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(const harnix::Registry& registry, QWidget* parent = nullptr);

    static const QStringList& credits(); // 24 entries, the last the project's name
    int creditPosition() const { return m_position; }
    void tick(); // what Timer1 does every second

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_position = 2;
    QTimer* m_timer;
    QLabel* m_credit = nullptr; // lblAbout_4
};

} // namespace velmora::app
