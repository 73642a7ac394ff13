#include "velmtool/terminal_messages.h"

namespace velmora::tool {

harnix::Messages::Answer TerminalMessages::show(
    const QString& text, const QString& /*title*/, Icon icon, Buttons buttons)
{
    if (icon == Icon::Critical)
        m_sawFailure = true;
    m_err << text << '\n';
    m_err.flush();
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::OkCancel:
        return m_assumeYes ? Answer::Ok : Answer::Cancel;
    case Buttons::RetryCancel:
        return Answer::Cancel; // nobody can fix the cause in between
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return m_assumeYes ? Answer::Yes : Answer::No;
    case Buttons::SaveDiscardCancel:
    case Buttons::ReopenDiscard:
        return Answer::Cancel; // neither writes nor loses a season unasked
    }
    return Answer::Cancel;
}

std::optional<QString> TerminalMessages::input(
    const QString& prompt, const QString& /*title*/, const QString& defaultText)
{
    // The default is taken as the answer, with or without --yes.
    m_err << prompt << " [" << defaultText << "]\n";
    return defaultText;
}

} // namespace velmora::tool
