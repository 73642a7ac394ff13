#include "game/game_state_file.h"
#include "harnix/runtime_error.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

bool sameTexts(const velmora::game::LapRecordTexts& a, const velmora::game::LapRecordTexts& b)
{
    return a.driver == b.driver && a.team == b.team && a.time == b.time && a.date == b.date;
}

} // namespace

// Any bytes as a lap record file: every record either reads, and writing what was read back into it
// reads the same again, or it is a RuntimeError for a record past the end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray original(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QByteArray bytes = original;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    for (int slot = 1; slot <= 16; ++slot) {
        for (velmora::game::RecordKind kind : { velmora::game::RecordKind::Qual, velmora::game::RecordKind::Race }) {
            const qint64 end
                = lapRecordOffset(velmora::game::kLapRecordFileBase, slot, kind) + velmora::game::kLapRecordSize;
            try {
                const velmora::game::LapRecordTexts texts
                    = ReadLapRecord(buffer, velmora::game::kLapRecordFileBase, slot, kind);
                if (end > original.size() || texts.driver.size() > 23 || texts.team.size() > 12)
                    __builtin_trap();
                WriteLapRecord(buffer, velmora::game::kLapRecordFileBase, slot, kind, texts);
                if (!sameTexts(ReadLapRecord(buffer, velmora::game::kLapRecordFileBase, slot, kind), texts))
                    __builtin_trap();
            } catch (const velmora::harnix::RuntimeError&) {
                if (end <= original.size())
                    __builtin_trap();
            }
        }
    }
    if (bytes.size() != original.size())
        __builtin_trap();
    return 0;
}
