#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace velmora::test {

inline constexpr qsizetype kInfoTrackSize = 20000;

// A synthetic track file of `size` bytes: `head` from byte 0, zero bytes up to 3800, then upper-case
// letters (no "|", no "#GP2INFO", no "jam") and a valid GP2 checksum in the last four bytes.
QByteArray trackWithHead(const QByteArray& head, qsizetype size = kInfoTrackSize);

// The same file with `tail` (three bytes, "jam" for a custom track) at L - 8 and the checksum renewed.
QByteArray withJamTail(QByteArray file, const QByteArray& tail = "jam");

} // namespace velmora::test
