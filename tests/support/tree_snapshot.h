#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <string>

namespace velmora::test {

// What a tree holds: each file's bytes and mode, each link's target ("link:" and the target, mode
// 0), by path relative to the root. Hidden and system files count too.
struct Entry {
    QByteArray bytes;
    int mode = 0;
    bool operator==(const Entry&) const = default;
};
using Snapshot = std::map<QString, Entry>;

// A missing root holds nothing.
Snapshot snapshot(const QString& root);
// The paths that differ: "-" missing, "~" changed, "+" added.
std::string diff(const Snapshot& a, const Snapshot& b);

} // namespace velmora::test
