#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

namespace velmora::track {

// Fixed-size records inside an existing track file, and the work files the CC settings dialog
// edits them in.

// Exactly `count` bytes from `position` of the track file. RuntimeError 53 when the file is
// missing, 62 when the bytes do not lie wholly inside it.
QByteArray readTrackRecord(const QString& track, qint64 position, qint64 count);

// Writes `bytes` over the same number of bytes at `position` and renews the file's checksum, in one
// replacement of the file (game::replaceWithChecksum); nothing else changes and it never grows.
// RuntimeError 53 when missing, 70 when read-only, 62 when the region does not lie wholly inside
// the file; any failure leaves the file as it was.
void writeTrackRecord(const QString& track, qint64 position, QByteArrayView bytes);

// A work file holding one record; its folder is made when needed and the file is replaced whole.
void writeWorkFile(const QString& path, QByteArrayView bytes);
// The record of a work file: exactly `size` bytes, RuntimeError 62 when it holds fewer.
QByteArray readWorkFile(const QString& path, qint64 size);
// Removes a work file; a missing one is no error.
void deleteWorkFile(const QString& path);

} // namespace velmora::track
