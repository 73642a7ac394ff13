/*
 * Packs a list position into drag data and reads it back. The same digits go out under the
 * program's own type and as plain text, but only the own type is read, so dragged text that
 * happens to be a number is refused.
 */
#include "laptime/lap_time_mime.h"

#include <QMimeData>

namespace velmora::laptime {

QMimeData* makeLapTimeMime(qint32 position)
{
    auto* data = new QMimeData;
    const QByteArray text = QByteArray::number(position);
    data->setData(QString::fromLatin1(kLapTimeMimeType), text);
    data->setText(QString::fromLatin1(text));
    return data;
}

std::optional<qint32> readLapTimeMime(const QMimeData* data)
{
    if (data == nullptr || !data->hasFormat(QString::fromLatin1(kLapTimeMimeType)))
        return std::nullopt;
    bool ok = false;
    // A failed toInt also gives 0, so ok is what tells a bad payload from a number.
    const qint32 position = data->data(QString::fromLatin1(kLapTimeMimeType)).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return position;
}

} // namespace velmora::laptime
