#pragma once

#include "harnix/runtime_error.h"

#include <QString>

#include <functional>
#include <optional>

namespace velmora::harnix {

// The title every message of the program carries.
inline QString programTitle()
{
    return QStringLiteral("Gp2 Velmora");
}

// Message boxes and the input box, without widgets: the program answers them with real
// dialogs, velmtool on the terminal and the tests from a script.
class Messages {
public:
    enum class Icon { None, Information, Warning, Critical, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, SaveDiscardCancel, ReopenDiscard };
    enum class Answer { Ok, Cancel, Yes, No, Retry, Save, Discard, Reopen };

    virtual ~Messages() = default;

    virtual Answer show(const QString& text, const QString& title, Icon icon, Buttons buttons) = 0;
    // std::nullopt when the user cancels.
    virtual std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) = 0;

    void information(const QString& text) { show(text, programTitle(), Icon::Information, Buttons::Ok); }
    void warning(const QString& text) { show(text, programTitle(), Icon::Warning, Buttons::Ok); }
    void critical(const QString& text) { show(text, programTitle(), Icon::Critical, Buttons::Ok); }
    Answer question(const QString& text, Buttons buttons = Buttons::YesNo, Icon icon = Icon::Question)
    {
        return show(text, programTitle(), icon, buttons);
    }
};

// "Error Nr: ..." text of the standard error box; `source` is the procedure name, "()" added when missing.
QString errorBoxText(const QString& source, const RuntimeError& error);
QString errorBoxTitle();

// Shows the standard error box.
void showError(Messages& messages, const QString& source, const RuntimeError& error);

// Runs one command and reports any failure in the standard error box; returns false when it failed.
bool runGuarded(Messages& messages, const QString& source, const std::function<void()>& command);

} // namespace velmora::harnix
