#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace velmora::track {

// The twelve fields of a track's #GP2INFO block; all texts, "" when absent.
struct TrackInfo {
    QString Name;
    QString Country;
    QString Author;
    QString Year;
    QString Event;
    QString Desc;
    QString Laps;
    QString Slot;
    QString Tyre;
    QString LengthMeters;
    QString LapRecord;
    QString LapRecordQualify;

    bool operator==(const TrackInfo&) const = default;
};

// The region at the start of a track file that holds the #GP2INFO block; a shorter file is no track.
constexpr qsizetype kTrackHeadSize = 4000;

// Reads the block's fields from the first 4000 bytes of a track file (more are ignored). False, with
// `info` untouched, when "#GP2INFO" does not occur in them. RuntimeError when a key's value has no
// closing "|"; `fileName` names the file in the description.
bool parseTrackInfo(QByteArrayView head, TrackInfo& info, const QString& fileName = QString());

// The program's one test of a track file: a #GP2INFO block in the first 4000 bytes, a stock track's
// exact size (fields from Org.lda in programDir), or "jam" at L - 8 (empty fields). Fills `info`
// when true and clears it when false. RuntimeError when a block's value has no closing "|", or when
// the file cannot be read.
bool ReadTrackInfo(const QString& path, TrackInfo& info, const QString& programDir);

// True for the exact length of one of the game's 16 stock tracks; fills `info` from ReadStockTrack.
bool OldTrackFile(const QString& path, TrackInfo& info, const QString& programDir);
// Record k (1..16) of programDir/Org.lda with the fixed values of a stock track.
TrackInfo ReadStockTrack(int k, const QString& programDir);

// The block text MakeText writes for these fields (without the zero fill), Windows-1252.
// RuntimeError when the block would not read back as these fields: a value holding "|", or one whose
// whole text names a key written after it ("Desc" as the Name), which the reader would take for that key.
QByteArray composeInfoBlock(const TrackInfo& info);
constexpr qsizetype kInfoBlockSize = 3800;

// Writes the block for `info` at byte 0 of the track file, zero-filled to 3800 bytes; nothing else
// changes, and the file is replaced whole in one rename. RuntimeError (file unchanged) when the
// block would be longer than 3800 bytes — the description says how long it is and how long it may
// be — or when the file cannot be written. The caller renews the checksum.
void MakeText(const QString& path, const TrackInfo& info);

// MakeText and the checksum in one step: the new block and its checksum go into a temporary file
// beside the track that then replaces it, so a run killed halfway leaves the old track whole.
// The same refusals as MakeText; a failed checksum leaves the track as it was (RuntimeError 75).
void saveTrackInfo(const QString& path, const TrackInfo& info);

} // namespace velmora::track
