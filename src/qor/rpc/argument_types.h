#pragma once

#include "qor/base/types.h"

#include <memory>
#include <string>

/// Types for the parameters of remote calls. The number wrappers convert to and from their value, and say how
/// few bits it needs on the wire.
namespace Qor {

/// An unsigned value of `Bits` bits.
template <U8 Bits>
struct Int
{
    constexpr Int(U32 initial = 0) : value(initial) {}
    constexpr operator U32() const { return value; }
    U32 value;
};

/// A signed value of `Bits` bits.
template <U8 Bits>
struct SignedInt
{
    constexpr SignedInt(S32 initial = 0) : value(initial) {}
    constexpr operator S32() const { return value; }
    S32 value;
};

/// A value from -1 to 1, in `Bits` bits.
template <U8 Bits>
struct SignedFloat
{
    constexpr SignedFloat(F32 initial = 0) : value(initial) {}
    constexpr operator F32() const { return value; }
    F32 value;
};

/// A value from `Min` to `Max`. Sending another is a fatal check, but a peer can deliver anything that fits the
/// field's bits: a handler tests isInRange() before it indexes with the value or sends it on.
template <U32 Min, U32 Max>
struct RangedU32
{
    constexpr RangedU32(U32 initial = Min) : value(initial) {}
    constexpr operator U32() const { return value; }
    constexpr bool isInRange() const { return value - Min <= Max - Min; }
    U32 value;
};

/// A text that its copies share, so that a call to many peers stores it once. The first 255 characters travel.
class StringPtr
{
public:
    StringPtr() = default;
    StringPtr(const char* text) : StringPtr(std::string(text ? text : "")) {}
    StringPtr(std::string text) : mText(std::make_shared<const std::string>(std::move(text))) {}

    const char* getString() const { return mText ? mText->c_str() : ""; }

private:
    std::shared_ptr<const std::string> mText;
};

}  // namespace Qor
