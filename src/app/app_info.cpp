#include "app/app_info.h"
#include "namespaces.h"

#include "harnix/messages.h"

namespace velmora::app {

QString untitledTitle()
{
    return programTitle() + QStringLiteral(" v") + appVersion();
}

QString documentTitle(const QString& fileName)
{
    return programTitle() + QStringLiteral(" v") + appVersion() + QStringLiteral(" [") + fileName + QLatin1Char(']');
}

bool displayAvailable()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace velmora::app
