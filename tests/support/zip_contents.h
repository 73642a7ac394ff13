#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace velmora::test {

// Every entry of a zip file by name, read back with libzip; throws std::runtime_error when the
// file is no readable zip.
QMap<QString, QByteArray> zipContents(const QString& path);

} // namespace velmora::test
