#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <QtGlobal>

#include <array>

namespace velmora::setup {

// The game's 48-byte player car setup record. Every field is one unsigned byte except the two
// anti-roll bars, which are 16-bit little-endian positions in their lists. Bytes 8 and 10-15 have no
// accessor: the program never edits them.
class CarSetup {
public:
    static constexpr int Size = 48;
    using Bytes = std::array<quint8, Size>;

    // The per-wheel fields lie in this order: rear left, rear right, front left, front right.
    enum class Wheel { RearLeft = 0, RearRight = 1, FrontLeft = 2, FrontRight = 3 };

    CarSetup() = default; // all zero
    explicit CarSetup(const Bytes& bytes)
        : m_bytes(bytes)
    {
    }

    // The first 48 bytes; RuntimeError 62 when there are fewer.
    static CarSetup fromBytes(QByteArrayView bytes);
    QByteArray toBytes() const;
    const Bytes& bytes() const { return m_bytes; }

    quint8 byteAt(int offset) const;
    void setByteAt(int offset, quint8 value);

    quint8 frontWing() const { return m_bytes[0]; }
    void setFrontWing(quint8 value) { m_bytes[0] = value; }
    quint8 rearWing() const { return m_bytes[1]; }
    void setRearWing(quint8 value) { m_bytes[1] = value; }

    // Gear 1..6; RuntimeError 9 for another gear.
    quint8 gearRatio(int gear) const;
    void setGearRatio(int gear, quint8 value);

    // Front share of the braking = 50 % + value x 0.125 %.
    quint8 brakeBalance() const { return m_bytes[9]; }
    void setBrakeBalance(quint8 value) { m_bytes[9] = value; }

    quint8 packer(Wheel wheel) const { return m_bytes[wheelOffset(16, wheel)]; }
    void setPacker(Wheel wheel, quint8 value) { m_bytes[wheelOffset(16, wheel)] = value; }
    quint8 fastBump(Wheel wheel) const { return m_bytes[wheelOffset(20, wheel)]; }
    void setFastBump(Wheel wheel, quint8 value) { m_bytes[wheelOffset(20, wheel)] = value; }
    quint8 fastRebound(Wheel wheel) const { return m_bytes[wheelOffset(24, wheel)]; }
    void setFastRebound(Wheel wheel, quint8 value) { m_bytes[wheelOffset(24, wheel)] = value; }
    quint8 slowBump(Wheel wheel) const { return m_bytes[wheelOffset(28, wheel)]; }
    void setSlowBump(Wheel wheel, quint8 value) { m_bytes[wheelOffset(28, wheel)] = value; }
    quint8 slowRebound(Wheel wheel) const { return m_bytes[wheelOffset(32, wheel)]; }
    void setSlowRebound(Wheel wheel, quint8 value) { m_bytes[wheelOffset(32, wheel)] = value; }
    // Spring rate divided by 10 (140 is a rate of 1400).
    quint8 springRate(Wheel wheel) const { return m_bytes[wheelOffset(36, wheel)]; }
    void setSpringRate(Wheel wheel, quint8 value) { m_bytes[wheelOffset(36, wheel)] = value; }
    // Shown to the user as half the stored value.
    quint8 rideHeight(Wheel wheel) const { return m_bytes[wheelOffset(40, wheel)]; }
    void setRideHeight(Wheel wheel, quint8 value) { m_bytes[wheelOffset(40, wheel)] = value; }

    // Positions in rearAntiRollBars() and frontAntiRollBars().
    quint16 rearAntiRoll() const { return word(44); }
    void setRearAntiRoll(quint16 position) { setWord(44, position); }
    quint16 frontAntiRoll() const { return word(46); }
    void setFrontAntiRoll(quint16 position) { setWord(46, position); }

    friend bool operator==(const CarSetup&, const CarSetup&) = default;

private:
    static constexpr int wheelOffset(int first, Wheel wheel) { return first + static_cast<int>(wheel); }
    quint16 word(int offset) const { return static_cast<quint16>(m_bytes[offset] | (m_bytes[offset + 1] << 8)); }
    void setWord(int offset, quint16 value)
    {
        m_bytes[offset] = static_cast<quint8>(value & 0xFF);
        m_bytes[offset + 1] = static_cast<quint8>(value >> 8);
    }

    Bytes m_bytes {};
};

// The record the game gets for a track that carries no setup of its own.
CarSetup DefaultCarSetup();
// The values the setup editor starts a new setup with.
CarSetup editorNewSetup();

// The anti-roll bar stiffnesses; a record stores the position in the list, counted from 0.
QStringList rearAntiRollBars();
QStringList frontAntiRollBars();

} // namespace velmora::setup
