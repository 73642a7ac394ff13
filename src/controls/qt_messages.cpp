/*
 * Shows messages and text prompts as modal Qt boxes and turns the outcome into the answer types of
 * harnix::Messages. For a message, two switches set the icon and the buttons, exec() blocks until
 * the user chooses, and a last switch maps the result to an Answer. Each call builds its box anew,
 * so only the owner window carries over between calls.
 */
#include "controls/qt_messages.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QMessageBox>

namespace velmora::controls {

harnix::Messages::Answer QtMessages::show(const QString& text, const QString& title, Icon icon, Buttons buttons)
{
    QMessageBox box(m_owner);
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case Buttons::RetryCancel:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    case Buttons::SaveDiscardCancel:
        // The buttons must be set before their captions: button() returns null for a standard
        // button the box does not have yet.
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Save);
        // Reached by Alt and a letter, as the desktop's own close questions are.
        box.button(QMessageBox::Save)->setText(QStringLiteral("&Save"));
        box.button(QMessageBox::Discard)->setText(QStringLiteral("&Discard"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancel"));
        break;
    case Buttons::ReopenDiscard:
        // No escape button: the box asks for one of the two, and a box closed otherwise is Cancel.
        box.setStandardButtons(QMessageBox::Open | QMessageBox::Discard);
        box.setDefaultButton(QMessageBox::Open);
        // Only the caption changes; the result is still QMessageBox::Open, which becomes
        // Answer::Reopen below.
        box.button(QMessageBox::Open)->setText(QStringLiteral("&Reopen"));
        box.button(QMessageBox::Discard)->setText(QStringLiteral("&Discard"));
        break;
    }
    // Qt makes a lone button the escape button, so a box with just Ok gives Ok for Escape too.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Save:
        return Answer::Save;
    case QMessageBox::Discard:
        return Answer::Discard;
    case QMessageBox::Open:
        return Answer::Reopen;
    // Takes in the Cancel button and any result the cases above do not name.
    default:
        return Answer::Cancel;
    }
}

std::optional<QString> QtMessages::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(m_owner, title, prompt, QLineEdit::Normal, defaultText, &ok);
    // Tells a cancelled prompt, which gives nullopt, from an accepted empty text, which gives an
    // empty string.
    if (!ok)
        return std::nullopt;
    return answer;
}

} // namespace velmora::controls
