#pragma once

#include "harnix/messages.h"

#include <QStringList>

namespace velmora::harnix {

// For a long operation whose notices are told together at its end: a box with only OK is kept
// (its text in order, and whether any was critical); a question still reaches the user.
class CollectedMessages final : public Messages {
public:
    explicit CollectedMessages(Messages& user)
        : m_user(user)
    {
    }

    Answer show(const QString& text, const QString& title, Icon icon, Buttons buttons) override
    {
        if (buttons != Buttons::Ok)
            return m_user.show(text, title, icon, buttons);
        notes << text;
        anyCritical = anyCritical || icon == Icon::Critical;
        return Answer::Ok;
    }
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        return m_user.input(prompt, title, defaultText);
    }

    QStringList notes;
    bool anyCritical = false;

private:
    Messages& m_user;
};

// Tells collected notes in one box: critical when any was, else a warning. Nothing when none.
inline void tellNotes(Messages& messages, const QStringList& notes, bool critical)
{
    if (!notes.isEmpty())
        messages.show(notes.join(QStringLiteral("\n\n")), programTitle(),
            critical ? Messages::Icon::Critical : Messages::Icon::Warning, Messages::Buttons::Ok);
}

} // namespace velmora::harnix
