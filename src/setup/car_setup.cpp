/*
 * Moves a setup between raw bytes and a CarSetup and supplies the two starting records and the
 * anti-roll bar lists. The array in the object is the record itself, so loading and saving are
 * plain copies and a field's meaning depends on its offset alone. Offsets and gear numbers are
 * checked and throw when out of range, but the values stored are not limited here; fitToEditor
 * does that.
 */
#include "setup/car_setup.h"

#include "harnix/runtime_error.h"

#include <algorithm>
#include <cstddef>

namespace velmora::setup {

CarSetup CarSetup::fromBytes(QByteArrayView bytes)
{
    // The copy below reads Size bytes unconditionally, so a short input must stop here; bytes
    // after the 48th are ignored.
    if (bytes.size() < Size)
        throw harnix::RuntimeError(harnix::ErrorCode::InputPastEndOfFile);
    Bytes out {};
    std::copy_n(reinterpret_cast<const quint8*>(bytes.data()), Size, out.begin());
    return CarSetup(out);
}

QByteArray CarSetup::toBytes() const
{
    return QByteArray(reinterpret_cast<const char*>(m_bytes.data()), Size);
}

quint8 CarSetup::byteAt(int offset) const
{
    if (offset < 0 || offset >= Size)
        throw harnix::RuntimeError(harnix::ErrorCode::SubscriptOutOfRange);
    return m_bytes[static_cast<std::size_t>(offset)];
}

void CarSetup::setByteAt(int offset, quint8 value)
{
    if (offset < 0 || offset >= Size)
        throw harnix::RuntimeError(harnix::ErrorCode::SubscriptOutOfRange);
    m_bytes[static_cast<std::size_t>(offset)] = value;
}

quint8 CarSetup::gearRatio(int gear) const
{
    if (gear < 1 || gear > 6)
        throw harnix::RuntimeError(harnix::ErrorCode::SubscriptOutOfRange);
    // Gear 1 lies at offset 2, after the two wings, so gear 6 is at offset 7.
    return m_bytes[static_cast<std::size_t>(gear) + 1];
}

void CarSetup::setGearRatio(int gear, quint8 value)
{
    if (gear < 1 || gear > 6)
        throw harnix::RuntimeError(harnix::ErrorCode::SubscriptOutOfRange);
    m_bytes[static_cast<std::size_t>(gear) + 1] = value;
}

// The values stand in offset order, so one left out would shift all that follow and leave a zero
// at the end.
CarSetup DefaultCarSetup()
{
    return CarSetup(CarSetup::Bytes {
        0x0a,
        0x0c,
        0x1c,
        0x23,
        0x2a,
        0x30,
        0x36,
        0x3b,
        0x02,
        0x64,
        0x00,
        0x00,
        0x00,
        0x00,
        0x00,
        0x00,
        0x00,
        0x00,
        0x00,
        0x00,
        0x04,
        0x04,
        0x04,
        0x04,
        0x04,
        0x04,
        0x04,
        0x04,
        0x0f,
        0x0f,
        0x15,
        0x15,
        0x0f,
        0x0f,
        0x15,
        0x15,
        0x64,
        0x64,
        0x8c,
        0x8c,
        0x74,
        0x74,
        0x40,
        0x40,
        0x02,
        0x00,
        0x05,
        0x00,
    });
}

CarSetup editorNewSetup()
{
    // The editor starts from the default with its own brake, rear spring and rear bar values, and
    // writes the bytes it does not show as zero.
    CarSetup s = DefaultCarSetup();
    // Byte 8 is 2 in the default record; bytes 10-15 are already zero there.
    s.setByteAt(8, 0);
    s.setBrakeBalance(102);
    s.setSpringRate(CarSetup::Wheel::RearLeft, 110);
    s.setSpringRate(CarSetup::Wheel::RearRight, 110);
    // Position 1 is the bar "100"; the default record has position 2, "150".
    s.setRearAntiRoll(1);
    return s;
}

// Records hold positions, so reordering or inserting an entry changes what stored setups mean. The
// field table's 0-10 range matches these eleven entries.
QStringList rearAntiRollBars()
{
    return { QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("150"), QStringLiteral("200"),
        QStringLiteral("300"), QStringLiteral("400"), QStringLiteral("500"), QStringLiteral("550"),
        QStringLiteral("750"), QStringLiteral("1000"), QStringLiteral("1250") };
}

QStringList frontAntiRollBars()
{
    return { QStringLiteral("0"), QStringLiteral("500"), QStringLiteral("1000"), QStringLiteral("1500"),
        QStringLiteral("2000"), QStringLiteral("3000"), QStringLiteral("4000"), QStringLiteral("5500"),
        QStringLiteral("7500"), QStringLiteral("10000"), QStringLiteral("12500") };
}

} // namespace velmora::setup
