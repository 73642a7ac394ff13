#include "app/run_gp2.h"
#include "namespaces.h"

#include <QProcess>

namespace velmora::app {

QString runGp2WorkingDirectory(const QString& runGp2Path)
{
    const qsizetype slash = runGp2Path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : runGp2Path.left(slash + 1);
}

void RunGp2(const QString& runGp2Path)
{
    if (runGp2Path.isEmpty())
        return;
    QProcess::startDetached(runGp2Path, {}, runGp2WorkingDirectory(runGp2Path));
}

} // namespace velmora::app
