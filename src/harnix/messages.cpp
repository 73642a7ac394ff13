/*
 * Turns a failed command into the standard error box. runGuarded catches what the command throws,
 * makes a RuntimeError of it where it is not one already, and passes it to showError, which builds
 * text and title and shows them through the caller's Messages.
 */
#include "harnix/messages.h"

#include <new>

namespace velmora::harnix {

QString errorBoxTitle()
{
    return programTitle() + QStringLiteral(" - Error");
}

QString errorBoxText(const QString& source, const RuntimeError& error)
{
    QString procedure = source;
    if (!procedure.endsWith(QLatin1String("()")))
        procedure += QStringLiteral("()");
    return QStringLiteral("Error Nr: ") + QString::number(error.number()) + QLatin1Char('\n')
        + QStringLiteral("Error Desctiption: ") + error.description() + QLatin1Char('\n')
        + QStringLiteral("Error Source: ") + procedure;
}

void showError(Messages& messages, const QString& source, const RuntimeError& error)
{
    messages.show(errorBoxText(source, error), errorBoxTitle(), Messages::Icon::Critical, Messages::Buttons::Ok);
}

bool runGuarded(Messages& messages, const QString& source, const std::function<void()>& command)
{
    // std::bad_alloc derives from std::exception, so its handler must come first to keep its own
    // error code. A thrown type outside these three handlers passes on to the caller.
    try {
        command();
        return true;
    } catch (const RuntimeError& error) {
        showError(messages, source, error);
    } catch (const std::bad_alloc&) {
        showError(messages, source, RuntimeError(ErrorCode::OutOfMemory));
    } catch (const std::exception& error) {
        showError(messages, source, RuntimeError(ErrorCode::InvalidArgument, QString::fromUtf8(error.what())));
    }
    return false;
}

} // namespace velmora::harnix
