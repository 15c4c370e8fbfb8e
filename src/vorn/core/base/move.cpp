/*
 * Puts one frame of input into a bit stream and takes it out again. The helpers come in pairs, one
 * to write and one to read, and pack and unpack call them in the same order, so a change on one
 * side needs its match on the other. The time is sent apart from the input, and both callers must
 * agree on whether it is there.
 */
#include "vorn/core/base/move.h"

#include "qor/stream/bit_stream.h"
#include "vorn/core/base/point.h"
#include "vorn/core/base/string_utils.h"

#include <cmath>

namespace Vorn {

namespace {

using ModuleFlags = std::array<bool, Move::ModuleSlots>;

constexpr U8 ThrustBits = 5;
constexpr U8 AngleBits = 12;
constexpr F32 AngleStepsPerTurn = 1 << AngleBits;

/// Shorter times are sent as they are. This value announces that the rest of the time follows.
constexpr U32 LongTime = 127;
constexpr U8 LongTimeBits = 16;
// 127 + 65536 - 1 = 65662 is the longest time that the extra bits can carry.
static_assert(Move::MaxTime == LongTime + (1 << LongTimeBits) - 1);

void writeThrust(BitStream* stream, F32 thrust)
{
    // The sign travels in its own flag, so -1.5 goes out as magnitude 1 and a set flag.
    stream->writeFloat(std::min(std::abs(thrust), 1.0f), ThrustBits);  // a robot may ask for more
    stream->writeFlag(thrust < 0);
}

F32 readThrust(BitStream* stream)
{
    const F32 magnitude = stream->readFloat(ThrustBits);
    return stream->readFlag() ? -magnitude : magnitude;
}

/// Only the low bits are sent, which wraps the angle to one turn.
void writeAngle(BitStream* stream, F32 angle)
{
    // Adding a half before the floor rounds to the nearest step, and the cast gives a defined
    // number even for NaN. An angle of -pi/2 is step -1024, which the unsigned remainder below
    // turns into 3072.
    const S32 steps = saturatingCast<S32>(std::floor(radiansToUnit(angle) * AngleStepsPerTurn + 0.5f));
    stream->writeInt(static_cast<U32>(steps) % (1 << AngleBits), AngleBits);
}

F32 readAngle(BitStream* stream)
{
    return unitToRadians(static_cast<F32>(stream->readSignedInt(AngleBits)) / AngleStepsPerTurn);
}

void writeTime(BitStream* stream, U32 time)
{
    // A time of 200 is sent as 127 and then 73. Exactly 127 needs the second part too, as 127 and
    // 0.
    stream->writeRangedU32(std::min(time, LongTime), 0, LongTime);
    if (time >= LongTime)
        stream->writeInt(std::min(time, Move::MaxTime) - LongTime, LongTimeBits);
}

U32 readTime(BitStream* stream)
{
    const U32 time = stream->readRangedU32(0, LongTime);
    return time == LongTime ? LongTime + stream->readInt(LongTimeBits) : time;
}

std::string flagsToString(const ModuleFlags& flags)
{
    std::string text;
    for (const bool flag : flags)
        text += flag ? '1' : '0';
    return text;
}

}  // namespace

void Move::set(F32 newX, F32 newY, F32 newAngle)
{
    QOR_ASSERT(newX >= -1 && newX <= 1, "x must be between -1 and 1!");
    QOR_ASSERT(newY >= -1 && newY <= 1, "y must be between -1 and 1!");
    x = newX;
    y = newY;
    angle = newAngle;
}

bool Move::isAnyModActive() const
{
    return modulePrimary != ModuleFlags() || moduleSecondary != ModuleFlags();
}

bool Move::isEqual(const Move& other) const
{
    return x == other.x && y == other.y && angle == other.angle && fire == other.fire &&
           modulePrimary == other.modulePrimary && moduleSecondary == other.moduleSecondary;
}

void Move::pack(BitStream* stream, const Move* prev, bool packTime) const
{
    // Without a previous move the flag is false and the whole input follows.
    if (!stream->writeFlag(prev && isEqual(*prev))) {
        writeThrust(stream, x);
        writeThrust(stream, y);
        writeAngle(stream, angle);
        stream->writeFlag(fire);
        for (S32 slot = 0; slot < ModuleSlots; slot++) {
            stream->writeFlag(modulePrimary[slot]);
            stream->writeFlag(moduleSecondary[slot]);
        }
    }

    // isEqual ignores the time, so it is sent even when the input is not.
    if (packTime)
        writeTime(stream, time);
}

void Move::unpack(BitStream* stream, bool unpackTime)
{
    if (!stream->readFlag()) {
        x = readThrust(stream);
        y = readThrust(stream);
        angle = readAngle(stream);
        fire = stream->readFlag();
        for (S32 slot = 0; slot < ModuleSlots; slot++) {
            modulePrimary[slot] = stream->readFlag();
            moduleSecondary[slot] = stream->readFlag();
        }
    }

    if (unpackTime)
        time = readTime(stream);
}

void Move::prepare()
{
    Qor::PacketStream stream;
    // With no previous move every input field is written and read back; the time is left out and
    // keeps its value.
    pack(&stream, nullptr, false);
    // Reading has to start again at the first byte written.
    stream.setBytePosition(0);
    unpack(&stream, false);
}

std::string Move::toString() const
{
    return joinStrings({"(" + Point(x, y).toString() + ")", floatToString(angle), fire ? "FIRE!!" : "NOFIRE",
                        flagsToString(modulePrimary), flagsToString(moduleSecondary)},
                       " | ");
}

}  // namespace Vorn
