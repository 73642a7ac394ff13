#include "app/create_dir.h"

#include "harnix/messages.h"
#include "harnix/runtime_error.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::app {

namespace {

// One level. A failure throws the error that names its cause: 75 when the name is taken, 76 when
// the parent folder is missing, 70 when the parent refuses the new folder (both naming the level).
void makeDirectory(const QString& dir)
{
    if (QDir().mkdir(dir))
        return;
    const QFileInfo info(dir);
    if (info.exists())
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess);
    const QFileInfo parent(info.absolutePath());
    if (!parent.isDir())
        throw fileError(harnix::ErrorCode::PathNotFound, QDir::cleanPath(dir));
    throw fileError(harnix::ErrorCode::PermissionDenied, QDir::cleanPath(dir));
}

} // namespace

bool CreateDir(QString& path, harnix::Messages& messages)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    const QString target = path;
    return runGuarded(messages, QStringLiteral("CreateDir()"), [&target] {
        // The root itself (the leading "/") is never made.
        for (qsizetype slash = target.indexOf(QLatin1Char('/'), 1); slash >= 0;
             slash = target.indexOf(QLatin1Char('/'), slash + 1)) {
            try {
                makeDirectory(target.left(slash + 1));
            } catch (const harnix::RuntimeError& error) {
                // An existing level is no error: go on with the next one.
                if (error.number() != static_cast<int>(harnix::ErrorCode::PathFileAccess))
                    throw;
            }
        }
    });
}

} // namespace velmora::app
