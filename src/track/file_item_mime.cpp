/*
 * Packs a dragged list item into mime data as its kind in decimal, a newline and the UTF-8 path,
 * and unpacks it again, giving nullopt for data in another form.
 */
#include "track/file_item_mime.h"

#include <QMimeData>

namespace velmora::track {

QMimeData* makeFileItemMime(const FileItemDrag& item)
{
    // Created without a parent, so the caller takes ownership.
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kFileItemMimeType), QByteArray::number(item.kind) + '\n' + item.path.toUtf8());
    return data;
}

std::optional<FileItemDrag> readFileItemMime(const QMimeData* data)
{
    if (data == nullptr || !data->hasFormat(QString::fromLatin1(kFileItemMimeType)))
        return std::nullopt;
    const QByteArray bytes = data->data(QString::fromLatin1(kFileItemMimeType));
    // The first newline is the separator, so a path that contains newlines itself survives.
    const qsizetype newline = bytes.indexOf('\n');
    if (newline < 0)
        return std::nullopt;
    bool ok = false;
    const int kind = bytes.left(newline).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return FileItemDrag { QString::fromUtf8(bytes.mid(newline + 1)), kind };
}

} // namespace velmora::track
