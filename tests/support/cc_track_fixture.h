#pragma once

#include "support/track_file_fixture.h"

#include <QByteArray>
#include <QtGlobal>

namespace velmora::test {

// A synthetic track file holding the computer cars' two records: the CC setup behind the pointer
// at byte 4116 and the pit-stop record 324 bytes before a zero pair near the end. Everything else
// is the zero-free pattern of trackFileBytes(), and the checksum is valid.
struct CCTrackPlan {
    qsizetype size = kTrackFixtureSize;
    qint32 pointer = 200; // the CC setup record starts at pointer + 4127
    QByteArray ccRecord {}; // written when not empty (cut off where the file ends)
    qint64 zeroPairFromEnd = 400; // the pair starts at L - this; 0 for none
    QByteArray pitStopRecord {}; // written 324 bytes before the pair when not empty
};

// A CC setup record: front wing 12, rear 14, gears 30 36 42 48 54 60, tyre "B", grip 70, brake
// balance 55, acceleration 65, air resistance 45, fuel 2600; its other bytes are 0xA0 + offset.
QByteArray sampleCCRecord();
// A pit-stop record: 60 laps; 50 % one stop at 27 within 6; 30 % two stops at 18 and 37 within 5;
// 20 % three stops at 13, 28, 43 within 4; its other bytes are 0xC0 + offset.
QByteArray samplePitStopRecord();

// `plan` with the sample records where it names none.
QByteArray ccTrackBytes(CCTrackPlan plan = {});

} // namespace velmora::test
