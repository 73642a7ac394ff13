#pragma once

#include <QList>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace velmora::test {

// What a file manager puts on a drag of these files.
inline std::unique_ptr<QMimeData> desktopFiles(const QStringList& paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

} // namespace velmora::test
