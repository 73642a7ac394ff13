#include "app/desktop_identity.h"

#include <QFileInfo>

namespace velmora::app {

QIcon applicationIcon(const QString& programDir)
{
    // Qt reads no SVG without its svg plugin, so the shipped fallback is a PNG.
    QIcon shipped;
    const QString file = programDir + QStringLiteral("/icons/") + applicationId() + QStringLiteral(".png");
    if (QFileInfo::exists(file))
        shipped.addFile(file);
    return QIcon::fromTheme(applicationId(), shipped);
}

} // namespace velmora::app
