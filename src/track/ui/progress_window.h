#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace velmora::track::ui {

// ProgressWindow: the small window a long track command (backup, uninstall) shows while it works. Two
// one-line labels, textLabel above fileNameLabel, and the bar progressBar from 0 to 100, which starts at
// 0 each time the window is shown. The command sets the caption and shows it without exec().
class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* owner = nullptr);

    QLabel* textLabel() const { return m_text; }
    QLabel* fileNameLabel() const { return m_fileName; }
    QProgressBar* progressBar() const { return m_bar; }

    void setText(const QString& text);
    void setFileName(const QString& text);
    int progress() const;
    // Within 0..100; larger values stop at 100, negative ones at 0.
    void setProgress(int value);
    // Moves the bar on by `step`, never past 100.
    void advance(int step);

    // Paints the window now and runs pending events other than user input, so the window stays
    // current while the command keeps the event loop busy.
    void repaintNow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void centreOnOwner();

    QLabel* m_text;
    QLabel* m_fileName;
    QProgressBar* m_bar;
};

} // namespace velmora::track::ui
