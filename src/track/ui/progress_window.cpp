/*
 * Shows the progress of a long command in a small non-modal window with two text lines and a bar.
 * The command sets texts and values through the setters and calls repaintNow between its work
 * steps, since the event loop does not run by itself meanwhile. The bar widget holds the only copy
 * of the progress value, and showing the window resets it, so progress set before show() is lost.
 */
#include "track/ui/progress_window.h"

#include "controls/help_topic.h"

#include "controls/fixed_dialog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::track::ui {

namespace {

// 4800 x 1500 twips.
constexpr QSize kWindowSize(320, 100);

} // namespace

ProgressWindow::ProgressWindow(QWidget* owner)
    : QDialog(owner, fixedDialogFlags(controls::FixedWindow::ToolNoButtons))
    , m_text(new QLabel(this))
    , m_fileName(new QLabel(this))
    , m_bar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmProgress"));
    controls::setHelpTopic(*this, controls::HelpTopic::Backup);
    setModal(false);
    setFixedSize(kWindowSize);

    m_text->setObjectName(QStringLiteral("lblText"));
    m_fileName->setObjectName(QStringLiteral("lblFileName"));
    for (QLabel* label : { m_text, m_fileName }) {
        label->setWordWrap(false);
        // Plain text keeps a name that looks like markup from being rendered as rich text.
        label->setTextFormat(Qt::PlainText);
        // Ignored makes the layout disregard the width of the text, so a long line is cut off at
        // the label's edge instead of asking for more room than the fixed window has.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    m_bar->setObjectName(QStringLiteral("prbBackup"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_fileName);
    layout->addWidget(m_bar);
}

void ProgressWindow::setText(const QString& text)
{
    m_text->setText(text);
}

void ProgressWindow::setFileName(const QString& text)
{
    m_fileName->setText(text);
}

int ProgressWindow::progress() const
{
    return m_bar->value();
}

void ProgressWindow::setProgress(int value)
{
    m_bar->setValue(std::clamp(value, 0, 100));
}

// A negative step moves the bar back, to 0 at the lowest. From 90, a step of 20 gives 110 and is
// held at 100.
void ProgressWindow::advance(int step)
{
    // Summed in 64 bits: a large step must stop at 100, not wrap.
    setProgress(static_cast<int>(std::clamp<qint64>(static_cast<qint64>(m_bar->value()) + step, 0, 100)));
}

void ProgressWindow::repaintNow()
{
    if (isVisible())
        repaint();
    // Clicks and key presses stay queued until a later normal event pass, so user input cannot
    // start another command in the middle of this one. Timers and other events still run here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressWindow::showEvent(QShowEvent* event)
{
    m_bar->setValue(0);
    centreOnOwner();
    QDialog::showEvent(event);
}

void ProgressWindow::centreOnOwner()
{
    QRect area;
    if (QWidget* owner = parentWidget())
        area = owner->window()->frameGeometry();
    else if (QScreen* primary = screen())
        area = primary->availableGeometry();
    // Without an owner or a screen the rectangle stays null and the window is not moved. An owner
    // frame of 800 x 600 at (0, 0) has its centre at (399, 299), so this 320 x 100 window goes to
    // (239, 249).
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
}

} // namespace velmora::track::ui
