#pragma once

#include <QString>

namespace velmora::tool {

// One JSON string with its quotes. The commands join their objects themselves: QJsonObject would
// sort the keys, and a record's own order reads better.
QString jsonString(const QString& text);

} // namespace velmora::tool
