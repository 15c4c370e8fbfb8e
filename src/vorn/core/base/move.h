#pragma once

#include "vorn/core/base/math_utils.h"
#include "vorn/core/base/types.h"

#include <array>
#include <string>

namespace Vorn {

/// One frame of a player's input, and the one wire form of it. Whoever fills in a move keeps x and y within -1..1 and
/// time at or below MaxTime.
class Move
{
public:
    static constexpr S32 ModuleSlots = 2;
    static constexpr U32 DefaultTime = 32;
    static constexpr U32 MaxTime = 65662;

    F32 x = 0;      ///< Horizontal thrust
    F32 y = 0;      ///< Vertical thrust
    F32 angle = 0;  ///< Aim, in radians
    bool fire = false;
    std::array<bool, ModuleSlots> modulePrimary = {};
    std::array<bool, ModuleSlots> moduleSecondary = {};
    U32 time = DefaultTime;  ///< Length of the frame, in milliseconds

    Move() = default;
    Move(F32 newX, F32 newY, F32 newAngle) { set(newX, newY, newAngle); }

    void initialize() { *this = Move(); }
    void set(F32 newX, F32 newY, F32 newAngle);

    bool isAnyModActive() const;

    /// Whether the input is the same; the time is not compared.
    bool isEqual(const Move& other) const;

    /// Input equal to that of prev (which may be null) takes one bit, and unpack then keeps what the receiving move
    /// already holds. So a reader unpacks a whole list of moves, in order, into one object.
    void pack(BitStream* stream, const Move* prev, bool packTime) const;
    void unpack(BitStream* stream, bool unpackTime);

    /// Rounds thrust and aim to what the server will receive, so that prediction uses the same numbers.
    void prepare();

    std::string toString() const;
};

/// Between radians and fractions of a full turn.
constexpr F32 radiansToUnit(F32 radians)
{
    return radians * FloatInverse2Pi;
}

constexpr F32 unitToRadians(F32 unit)
{
    return unit * Float2Pi;
}

}  // namespace Vorn
