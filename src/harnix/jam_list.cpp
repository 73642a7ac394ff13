/*
 * Pulls the jam names out of a track file. readTrackJamList cuts a fixed window from near the
 * file's end and hands it to readJamList, which finds the first ".jam", walks back to the zero
 * byte before that name, takes the count from the byte before the zero and splits the zero-ended
 * names behind it. Failures leave as exceptions, so a returned list has as many entries as the
 * count byte says.
 */
#include "harnix/jam_list.h"

#include "harnix/runtime_error.h"
#include "harnix/text_codec.h"

#include <QFile>

namespace velmora::harnix {

namespace {

// The first ".jam" must stand this far into the window: the search for the count goes back 50 bytes.
constexpr qsizetype kLookBack = 50;

qsizetype indexOfJamExtension(const QByteArray& window)
{
    for (qsizetype i = 0; i + 4 <= window.size(); ++i) {
        // Setting bit 0x20 folds ASCII capitals to small letters, so ".JAM" matches too.
        if (window.at(i) == '.' && (window.at(i + 1) | 0x20) == 'j' && (window.at(i + 2) | 0x20) == 'a'
            && (window.at(i + 3) | 0x20) == 'm')
            return i;
    }
    return -1;
}

} // namespace

QStringList readJamList(const QByteArray& window)
{
    const qsizetype jam = indexOfJamExtension(window);
    if (jam < 0)
        throw RuntimeError(ErrorCode::InvalidArgument,
            QStringLiteral("The track file holds no jam list: no \".jam\" name at its end"));
    if (jam < kLookBack)
        throw RuntimeError(ErrorCode::InvalidArgument,
            QStringLiteral("The jam list of the track file is damaged: its first \".jam\" name "
                           "starts too close to the beginning of the list area"));
    const QByteArray text = window.mid(jam - kLookBack); // the ".jam" found stands at text[kLookBack]

    qsizetype zero = -1;
    // Goes backwards so that the zero nearest the name wins: with "a.jam" first, the dot is at 50,
    // the zero at 48 and the count at 47.
    for (qsizetype i = kLookBack; i >= 0; --i) {
        if (text.at(i) == '\0') {
            zero = i;
            break;
        }
    }
    if (zero < 0)
        throw RuntimeError(ErrorCode::InvalidArgument,
            QStringLiteral("The jam list of the track file is damaged: no zero byte before its first "
                           "\".jam\" name"));
    // The count byte stands right before that zero byte, and must lie within the 50 bytes looked at.
    if (zero == 0)
        throw RuntimeError(ErrorCode::InvalidArgument,
            QStringLiteral("The jam list of the track file is damaged: its count byte lies outside "
                           "the part that is searched"));

    // Without the cast a count of 200 would turn negative where char is signed.
    const int count = static_cast<unsigned char>(text.at(zero - 1));
    if (count == 0)
        throw RuntimeError(ErrorCode::SubscriptOutOfRange,
            QStringLiteral("The jam list of the track file is damaged: it counts 0 names"));

    // The slots exist from the start, so names fewer than the count leave empty strings at the
    // end.
    QStringList names(count);
    QByteArray rest = text.mid(zero + 1);
    int filled = 0;
    // A tail of four bytes or fewer is dropped; before that, two zeros in a row fill a slot with
    // an empty name.
    while (rest.size() > 4) {
        if (filled == count)
            throw RuntimeError(ErrorCode::SubscriptOutOfRange,
                QStringLiteral("The jam list of the track file is damaged: it holds more names "
                               "than its count of %1")
                    .arg(count));
        const qsizetype end = rest.indexOf('\0');
        if (end < 0) {
            names[filled++] = fromWindows1252(rest);
            break;
        }
        names[filled++] = fromWindows1252(rest.left(end));
        rest = rest.mid(end + 1);
    }
    return names;
}

QStringList readTrackJamList(const QString& trackFile)
{
    QFile file(trackFile);
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(file);
    if (file.size() < kJamWindowStart)
        throw RuntimeError(ErrorCode::InputPastEndOfFile);
    // A file of 3000 bytes is read from offset 495 to 2994, leaving out its last five bytes.
    if (!file.seek(file.size() - kJamWindowStart))
        throw fileError(file);
    const QByteArray window = file.read(kJamWindowSize);
    if (window.size() != kJamWindowSize)
        throw RuntimeError(ErrorCode::InputPastEndOfFile);
    return readJamList(window);
}

} // namespace velmora::harnix
