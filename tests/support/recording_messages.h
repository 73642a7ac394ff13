#pragma once

#include "harnix/messages.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace velmora::test {

// Records every message shown and answers questions and input boxes from a queue.
class RecordingMessages final : public harnix::Messages {
public:
    struct Shown {
        QString text;
        QString title;
        Icon icon;
        Buttons buttons;
    };

    QList<Shown> shown;
    QList<Answer> answers; // taken in order; Ok/Yes (Cancel for Retry, Save and Reopen questions) when empty
    QList<std::optional<QString>> inputs; // taken in order; cancel when empty
    QStringList prompts;
    QStringList inputTitles;
    QStringList inputDefaults;
    // Called as each message is shown, to look at the program's state while the box is up.
    std::function<void(const Shown&)> onShow;

    Answer show(const QString& text, const QString& title, Icon icon, Buttons buttons) override
    {
        shown.append({ text, title, icon, buttons });
        if (onShow)
            onShow(shown.constLast());
        if (!answers.isEmpty())
            return answers.takeFirst();
        switch (buttons) {
        case Buttons::Ok:
        case Buttons::OkCancel:
            return Answer::Ok;
        case Buttons::YesNo:
        case Buttons::YesNoCancel:
            return Answer::Yes;
        case Buttons::RetryCancel:
        case Buttons::SaveDiscardCancel:
        case Buttons::ReopenDiscard:
            return Answer::Cancel;
        }
        return Answer::Cancel;
    }

    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        prompts.append(prompt);
        inputTitles.append(title);
        inputDefaults.append(defaultText);
        return inputs.isEmpty() ? std::nullopt : inputs.takeFirst();
    }

    QStringList texts() const
    {
        QStringList out;
        for (const Shown& s : shown)
            out << s.text;
        return out;
    }
};

// The source each error box names ("Error Source: AddExe()" gives "AddExe()"), in order.
inline QStringList errorSources(const RecordingMessages& messages)
{
    QStringList out;
    for (const RecordingMessages::Shown& shown : messages.shown) {
        if (shown.icon == harnix::Messages::Icon::Critical)
            out << shown.text.section(QLatin1String("Error Source: "), 1);
    }
    return out;
}

} // namespace velmora::test
