#include "app/app_info.h"

#include "harnix/messages.h"

namespace velmora::app {

namespace {

const QString kModifiedMarker = QStringLiteral("[*]");

} // namespace

QString programNameAndVersion()
{
    return harnix::programTitle() + QStringLiteral(" v") + appVersion();
}

QString untitledTitle()
{
    return kModifiedMarker + programNameAndVersion();
}

QString documentTitle(const QString& fileName)
{
    // A "[*]" in the name (or made by a bracket next to it) is written twice, which the window
    // shows as it is.
    QString name = QStringLiteral(" [") + fileName + QLatin1Char(']');
    name.replace(kModifiedMarker, kModifiedMarker + kModifiedMarker);
    return kModifiedMarker + programNameAndVersion() + name;
}

bool displayAvailable()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace velmora::app
