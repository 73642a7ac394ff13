/*
 * Checks the mark test and the section listing against the raw bytes, working out from
 * kGp2EditSections what the list must hold and trapping at the first difference.
 */
#include "game/gp2edit_codes.h"
#include "game/gp2edit_patch.h"
#include "harnix/runtime_error.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Any bytes as a GP2Edit patch file: long enough, the sections present are listed with their
// bytes and codes; shorter, a RuntimeError. The mark test never reads outside the bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const bool marked = velmora::game::hasGp2EditSignature(bytes, QByteArray("GP2Edit-Dos "));
    if (marked && bytes.size() < velmora::game::kGp2EditSignatureOffset + velmora::game::kGp2EditSignatureSize)
        __builtin_trap();
    try {
        const std::vector<velmora::game::Gp2EditEntry> entries = velmora::game::gp2EditSections(bytes);
        if (bytes.size() < velmora::game::kGp2EditSectionsEnd)
            __builtin_trap();
        // Walks the entries in step with the table. A zero byte means an absent section and does
        // not advance it, so bytes 0, 5, 0, 7 must give two entries, counted 5 and 7.
        size_t next = 0;
        for (const velmora::game::Gp2EditSection& section : velmora::game::kGp2EditSections) {
            // Where char is signed, a byte of 200 would read as -56 without the quint8 cast.
            const int value = static_cast<quint8>(bytes.at(section.offset));
            if (value == 0)
                continue;
            if (next >= entries.size() || entries[next].count != value
                || entries[next].code != QLatin1String(section.code)
                || !velmora::game::isValidExeCodes(entries[next].code))
                __builtin_trap();
            ++next;
        }
        if (next != entries.size())
            __builtin_trap();
    } catch (const velmora::harnix::RuntimeError&) {
        // Only input shorter than kGp2EditSectionsEnd may be refused.
        if (bytes.size() >= velmora::game::kGp2EditSectionsEnd)
            __builtin_trap();
    }
    return 0;
}
