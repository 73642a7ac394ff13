/*
 * Builds a track file image in memory, starting from patterned bytes and laying the two records,
 * the pointer and the zero pair over them. Both sample records first fill each byte from its
 * offset and then overwrite the known fields, so a misplaced read shows up as an odd value. The
 * checksum closes the image, after the last change to its bytes.
 */
#include "support/cc_track_fixture.h"

#include "support/file_fixtures.h"

namespace velmora::test {

namespace {

void putInt16(QByteArray& bytes, qsizetype at, int value)
{
    // Low byte first: 2600 is 0x0A28 and is stored as 28 0A.
    const auto word = static_cast<quint16>(static_cast<qint16>(value));
    bytes[at] = static_cast<char>(word & 0xFF);
    bytes[at + 1] = static_cast<char>(word >> 8);
}

} // namespace

QByteArray sampleCCRecord()
{
    QByteArray record(30, '\0');
    for (int i = 0; i < record.size(); ++i)
        record[i] = static_cast<char>(0xA0 + i);
    // This field is stored with 151 added, so 12 becomes 163.
    record[1] = static_cast<char>(151 + 12);
    record[2] = static_cast<char>(151 + 14);
    const int gears[6] = { 30, 36, 42, 48, 54, 60 };
    for (int g = 0; g < 6; ++g)
        record[3 + g] = static_cast<char>(151 + gears[g]);
    record[9] = 53;
    record[12] = 70;
    record[14] = 55;
    record[20] = 65;
    record[22] = 45;
    putInt16(record, 27, 2600);
    return record;
}

QByteArray samplePitStopRecord()
{
    QByteArray record(52, '\0');
    for (int i = 0; i < record.size(); ++i)
        record[i] = static_cast<char>(0xC0 + i);
    const std::pair<int, int> fields[]
        = { { 0, 60 }, { 6, 50 }, { 8, 27 }, { 10, 6 }, { 22, 30 }, { 24, 18 }, { 26, 5 }, { 28, 37 }, { 30, 5 },
              { 38, 20 }, { 40, 13 }, { 42, 4 }, { 44, 28 }, { 46, 4 }, { 48, 43 }, { 50, 4 } };
    for (const auto& [offset, value] : fields)
        putInt16(record, offset, value);
    return record;
}

QByteArray ccTrackBytes(CCTrackPlan plan)
{
    if (plan.ccRecord.isEmpty())
        plan.ccRecord = sampleCCRecord();
    if (plan.pitStopRecord.isEmpty())
        plan.pitStopRecord = samplePitStopRecord();
    QByteArray bytes = trackFileBytes(plan.size);
    QByteArray pointer(4, '\0');
    // The unsigned cast keeps a negative pointer's bit pattern; 200 gives C8 00 00 00 and puts the
    // record at 4327.
    for (int i = 0; i < 4; ++i)
        pointer[i] = static_cast<char>((static_cast<quint32>(plan.pointer) >> (8 * i)) & 0xFF);
    // The pointer last, so a record placed over it cannot change where it points.
    putBytes(bytes, static_cast<qint64>(plan.pointer) + 4127, plan.ccRecord);
    putBytes(bytes, 4116, pointer);
    if (plan.zeroPairFromEnd > 0) {
        const qint64 pair = bytes.size() - plan.zeroPairFromEnd;
        // With the default 400 the record starts 724 bytes before the end.
        putBytes(bytes, pair - 324, plan.pitStopRecord);
        putBytes(bytes, pair, QByteArray(2, '\0'));
    }
    return withGp2Checksum(bytes);
}

} // namespace velmora::test
