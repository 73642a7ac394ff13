#include "track/track_info.h"

#include "game/write_checksum.h"
#include "harnix/atomic_file.h"
#include "harnix/file_access.h"
#include "harnix/runtime_error.h"
#include "harnix/text_codec.h"
#include "track/track_info_fields.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace velmora::track {

namespace {

constexpr qsizetype kJamTailOffset = 8; // "jam" of the last jam file name sits at L - 8
constexpr qsizetype kStockRecordSize = 57;
constexpr int kStockTracks = 16;

// Exact lengths of the game's own circuit files, slot 1 first.
constexpr std::array<qint64, kStockTracks> kStockLengths { 32406, 32506, 37678, 58290, 34061, 34392, 31767, 38617,
    31876, 34956, 45598, 41038, 37263, 33059, 35730, 44586 };

const char* const kCreatedText
    = "Created by Track Editor written by Brannock see (License.txt about distributing this track)";
const char* const kNoRecord = "None Entered";

struct BlockKey {
    const char* key;
    QString TrackInfo::*member;
    bool record; // "None Entered" reads as ""
};

// The order the fields are looked up in; each is found on its own, so the order in the file is free.
constexpr std::array<BlockKey, 12> kReadKeys { {
    { "|Name|", &TrackInfo::Name, false },
    { "|Country|", &TrackInfo::Country, false },
    { "|Year|", &TrackInfo::Year, false },
    { "|Author|", &TrackInfo::Author, false },
    { "|Laps|", &TrackInfo::Laps, false },
    { "|Tyre|", &TrackInfo::Tyre, false },
    { "|LengthMeters|", &TrackInfo::LengthMeters, false },
    { "|LapRecord|", &TrackInfo::LapRecord, true },
    { "|LapRecordQualify|", &TrackInfo::LapRecordQualify, true },
    { "|Slot|", &TrackInfo::Slot, false },
    { "|Event|", &TrackInfo::Event, false },
    { "|Desc|", &TrackInfo::Desc, false },
} };

// A fixed-width text of Org.lda without the blanks that pad it to its width.
QString stockText(const QByteArray& record, qsizetype offset, qsizetype width)
{
    QByteArray text = record.mid(offset, width);
    const auto isPad = [](char c) { return c == ' ' || c == '\0'; };
    while (!text.isEmpty() && isPad(text.back()))
        text.chop(1);
    qsizetype start = 0;
    while (start < text.size() && isPad(text.at(start)))
        ++start;
    return harnix::fromWindows1252(QByteArrayView(text).sliced(start));
}

// The fields of a block text; the marker is the caller's business.
TrackInfo readFields(const QByteArray& text, const QString& fileName)
{
    TrackInfo read;
    for (const BlockKey& k : kReadKeys) {
        const QByteArray key(k.key);
        const qsizetype at = text.indexOf(key);
        if (at < 0)
            continue;
        const qsizetype start = at + key.size();
        const qsizetype end = text.indexOf('|', start);
        if (end < 0) {
            const QString of = fileName.isEmpty() ? QString() : QStringLiteral(" of ") + fileName;
            throw harnix::RuntimeError(harnix::ErrorCode::InvalidArgument,
                QStringLiteral("The #GP2INFO block%1 is damaged: the value of %2 has no closing |")
                    .arg(of, QString::fromLatin1(key)));
        }
        const QByteArrayView value = QByteArrayView(text).sliced(start, end - start);
        read.*k.member = k.record && value == kNoRecord ? QString() : harnix::fromWindows1252(value);
    }
    return read;
}

} // namespace

bool parseTrackInfo(QByteArrayView head, TrackInfo& info, const QString& fileName)
{
    const QByteArray text = head.first(qMin(head.size(), kTrackHeadSize)).toByteArray();
    if (!text.contains("#GP2INFO"))
        return false;
    info = readFields(text, fileName);
    return true;
}

bool ReadTrackInfo(const QString& path, TrackInfo& info, const QString& programDir)
{
    info = TrackInfo();
    const QFileInfo fileInfo(path);
    if (!fileInfo.exists())
        throw fileError(harnix::ErrorCode::FileNotFound, path);
    // Folders and devices are never track files.
    if (!fileInfo.isFile() || fileInfo.size() < kTrackHeadSize)
        return false;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw harnix::fileError(file);
    const QByteArray head = file.read(kTrackHeadSize);
    if (head.size() != kTrackHeadSize)
        throw harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile);
    if (parseTrackInfo(head, info, path))
        return true;
    if (OldTrackFile(path, info, programDir))
        return true;

    const qint64 length = file.size();
    if (!file.seek(length - kJamTailOffset))
        throw harnix::fileError(file);
    if (file.read(3) == "jam")
        return true; // a custom track without a block: every field stays ""
    return false;
}

bool OldTrackFile(const QString& path, TrackInfo& info, const QString& programDir)
{
    const QFileInfo fileInfo(path);
    if (!fileInfo.isFile())
        return false;
    for (int slot = 1; slot <= kStockTracks; ++slot) {
        if (fileInfo.size() == kStockLengths.at(static_cast<std::size_t>(slot - 1))) {
            info = ReadStockTrack(slot, programDir);
            return true;
        }
    }
    return false;
}

TrackInfo ReadStockTrack(int k, const QString& programDir)
{
    if (k < 1 || k > kStockTracks)
        throw harnix::RuntimeError(harnix::ErrorCode::SubscriptOutOfRange);
    QFile file(programDir + QStringLiteral("/Org.lda"));
    if (!file.open(QIODevice::ReadOnly))
        throw harnix::fileError(file);
    if (!file.seek((k - 1) * kStockRecordSize))
        throw harnix::fileError(file);
    const QByteArray record = file.read(kStockRecordSize);
    if (record.size() != kStockRecordSize)
        throw harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile,
            QStringLiteral("%1 holds no record for slot %2").arg(file.fileName()).arg(k));

    TrackInfo info;
    info.Name = stockText(record, 0, 17);
    info.Country = stockText(record, 17, 13);
    info.Laps = stockText(record, 30, 2);
    info.LengthMeters = stockText(record, 32, 4);
    info.Tyre = stockText(record, 36, 5);
    info.LapRecordQualify = stockText(record, 41, 8);
    info.LapRecord = stockText(record, 49, 8);
    info.Author = QStringLiteral("Microproce");
    info.Year = QStringLiteral("1994");
    info.Event = QStringLiteral("Formula 1");
    info.Desc = QStringLiteral("Original Gp2 Track");
    info.Slot = QString::number(k);
    return info;
}

QByteArray composeInfoBlock(const TrackInfo& info)
{
    // The block has no escape: a "|" inside a value would end it early and could even pose as a key.
    for (const TrackInfoField& field : trackInfoFields()) {
        if ((info.*field.member).contains(QLatin1Char('|')))
            throw harnix::RuntimeError(harnix::ErrorCode::InvalidArgument,
                QStringLiteral("The field %1 may not contain \"|\": it separates the fields of the track information.")
                    .arg(QLatin1String(field.name)));
    }

    // A track file stores Windows-1252 bytes: a character it cannot hold would become "?" unseen.
    for (const TrackInfoField& field : trackInfoFields()) {
        const QString outside = harnix::charactersOutsideWindows1252(info.*field.member);
        if (!outside.isEmpty())
            throw harnix::RuntimeError(harnix::ErrorCode::InvalidArgument,
                QStringLiteral("The field %1 holds characters a track file cannot store: %2")
                    .arg(QLatin1String(field.name), outside));
    }

    QByteArray block("#GP2INFO|Name|");
    block += harnix::toWindows1252(info.Name);
    block += "|Country|" + harnix::toWindows1252(info.Country);
    block += QByteArray("|Created|") + kCreatedText;
    block += "|Author|" + harnix::toWindows1252(info.Author);
    block += "|Year|" + harnix::toWindows1252(info.Year);
    block += "|Event|" + harnix::toWindows1252(info.Event);
    block += "|Desc|" + harnix::toWindows1252(info.Desc);
    block += "|Laps|" + harnix::toWindows1252(info.Laps);
    block += "|Slot|" + harnix::toWindows1252(info.Slot);
    block += "|Tyre|" + harnix::toWindows1252(info.Tyre);
    block += "|LengthMeters|" + harnix::toWindows1252(info.LengthMeters);
    // A present race record ends with its own bar, so "||" precedes the next key; an absent one
    // borrows the bar of that key. Readers of the block expect exactly this form.
    if (!info.LapRecord.isEmpty())
        block += "|LapRecord|" + harnix::toWindows1252(info.LapRecord) + '|';
    else
        block += QByteArray("|LapRecord|") + kNoRecord;
    if (!info.LapRecordQualify.isEmpty())
        block += "|LapRecordQualify|" + harnix::toWindows1252(info.LapRecordQualify) + '|';
    else
        block += QByteArray("|LapRecordQualify|") + kNoRecord + '|';

    // Keys are found by their first occurrence, so a field whose whole text is a later key's name
    // ("Desc" as the track name) would pose as that key. Such a block is refused, not written.
    const TrackInfo readBack = readFields(block, QString());
    for (const TrackInfoField& field : trackInfoFields()) {
        QString expected = harnix::fromWindows1252(harnix::toWindows1252(info.*field.member));
        const bool isRecord = field.member == &TrackInfo::LapRecord || field.member == &TrackInfo::LapRecordQualify;
        if (isRecord && expected == QLatin1String(kNoRecord))
            expected.clear();
        const QString& back = readBack.*field.member;
        if (back != expected)
            throw harnix::RuntimeError(harnix::ErrorCode::InvalidArgument,
                QStringLiteral("The track information cannot be saved as entered: the field %1 would read back "
                               "as \"%2\", because another field's whole text is the name of a field.")
                    .arg(QLatin1String(field.name), back));
    }
    return block;
}

namespace {

// Everything is checked before the file is touched, so a refusal leaves it as it was.
QByteArray checkedInfoBlock(const QString& path, const TrackInfo& info)
{
    QByteArray block = composeInfoBlock(info);
    if (block.size() > kInfoBlockSize)
        throw harnix::RuntimeError(harnix::ErrorCode::InvalidArgument,
            QStringLiteral("The track information is %1 characters long; it may be at most %2 characters. "
                           "Shorten the description or another long field.")
                .arg(block.size())
                .arg(kInfoBlockSize));

    const QFileInfo fileInfo(path);
    if (!fileInfo.exists())
        throw fileError(harnix::ErrorCode::FileNotFound, path);
    if (!fileInfo.isFile())
        throw harnix::RuntimeError(harnix::ErrorCode::PathFileAccess);
    if (fileInfo.size() < kInfoBlockSize)
        throw harnix::RuntimeError(harnix::ErrorCode::InvalidArgument,
            QStringLiteral("%1 is %2 bytes long and cannot hold the %3 bytes of a track information block.")
                .arg(path)
                .arg(fileInfo.size())
                .arg(kInfoBlockSize));
    block.append(kInfoBlockSize - block.size(), '\0');
    return block;
}

} // namespace

namespace {

// A read-only track is made writable first (hidden, a leading ".", is a name, not something to
// clear); when the write then fails, the file gets its old permissions back.
template <typename Write> void writeClearingReadOnly(const QString& path, Write write)
{
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    const bool wasReadOnly = !permissions.testFlag(QFileDevice::WriteOwner);
    if (wasReadOnly && !QFile::setPermissions(path, permissions | QFileDevice::WriteOwner))
        throw fileError(harnix::ErrorCode::PermissionDenied, path);
    try {
        write();
    } catch (...) {
        if (wasReadOnly)
            QFile::setPermissions(path, permissions);
        throw;
    }
}

} // namespace

void MakeText(const QString& path, const TrackInfo& info)
{
    const QByteArray block = checkedInfoBlock(path, info);
    QByteArray content = harnix::readWholeFile(path);
    content.replace(0, kInfoBlockSize, block);
    // The whole file in one replacement, so a failed write leaves the old block.
    writeClearingReadOnly(path, [&] { harnix::writeFileAtomically(path, content); });
}

void saveTrackInfo(const QString& path, const TrackInfo& info)
{
    const QByteArray block = checkedInfoBlock(path, info);
    QByteArray content = harnix::readWholeFile(path);
    content.replace(0, kInfoBlockSize, block);
    writeClearingReadOnly(path, [&] { game::replaceWithChecksum(path, content); });
}

} // namespace velmora::track
