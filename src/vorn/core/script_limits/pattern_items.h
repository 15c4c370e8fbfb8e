#pragma once

// How the interpreter's matcher reads a pattern: up to its first zero byte, an item at a time, with the classes and
// sets that an item takes. The walk and the bounds read a pattern through these alone, so that what they count is what
// the library tries, and a pattern that the library finds malformed is malformed here at the same place.

#include "vorn/core/base/types.h"
#include "vorn/core/script_limits/library_pace.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace Vorn::PatternCost {

/// Whether a class letter of a pattern (`a` for `%a`, `A` for its complement) holds for a character.
bool matchesClass(unsigned char c, unsigned char classLetter);

/// Whether `find` looks for the pattern as plain text, since nothing in it is special; that costs no walk.
bool searchesPlainly(std::string_view pattern);

namespace Detail {

inline constexpr char Escape = '%';

/// The library reads a set through to its end each time it tries it, so a long set costs a step for every few bytes.
inline constexpr std::size_t SetBytesInOneStep = 2;

/// The interpreter reads a pattern up to its first zero byte, which is why a zero is written `%z`.
inline std::string_view upToFirstZero(std::string_view pattern)
{
    return pattern.substr(0, pattern.find('\0'));
}

/// Where the single item at `p` ends, or nothing where it is malformed.
inline std::optional<std::size_t> itemEndIn(std::string_view pattern, std::size_t p)
{
    const auto at = [&](std::size_t i) { return i < pattern.size() ? pattern[i] : '\0'; };
    const char c = pattern[p++];
    if (c == Escape)
        return p == pattern.size() ? std::nullopt : std::optional(p + 1);
    if (c != '[')
        return p;
    if (at(p) == '^')
        ++p;
    // The first character of a set is taken as it is, even `]`.
    do {
        if (p == pattern.size())
            return std::nullopt;
        if (pattern[p++] == Escape && p < pattern.size())
            ++p;
    } while (at(p) != ']');
    return p + 1;
}

/// The steps beyond one that trying the item at `p` takes, for the length of its set.
inline U64 setStepsIn(std::string_view pattern, std::size_t p, std::size_t itemEnd)
{
    return pattern[p] == '[' ? (itemEnd - p) / SetBytesInOneStep : 0;
}

/// Bounds that may pass any budget: they stop at the largest number rather than wrap around.
inline constexpr U64 Unbounded = std::numeric_limits<U64>::max();

inline U64 plus(U64 a, U64 b)
{
    return a > Unbounded - b ? Unbounded : a + b;
}

inline U64 times(U64 a, U64 b)
{
    // A loop of short calls takes this for each of them, where a division would cost as much as the rest together.
    U64 product = 0;
    return __builtin_mul_overflow(a, b, &product) ? Unbounded : product;
}

/// The longest that the library may take for a number of steps.
inline std::chrono::nanoseconds libraryTimeOf(U64 steps)
{
    const std::chrono::nanoseconds step = LibraryPace::stepTime();
    const U64 longestCounted = static_cast<U64>(std::numeric_limits<S64>::max() / step.count());
    return step * static_cast<S64>(std::min(steps, longestCounted));
}

/// Whether the set written from `p`, at its opening `[`, to `setEnd`, at its closing `]`, holds a character.
inline bool setTakes(std::string_view pattern, std::size_t p, std::size_t setEnd, unsigned char c)
{
    bool inSet = true;
    if (p + 1 < pattern.size() && pattern[p + 1] == '^') {
        inSet = false;
        ++p;
    }
    while (++p < setEnd) {
        const auto here = static_cast<unsigned char>(pattern[p]);
        if (here == Escape) {
            ++p;
            if (matchesClass(c, pattern[p]))
                return inSet;
        } else if (pattern[p + 1] == '-' && p + 2 < setEnd) {
            p += 2;
            if (here <= c && c <= static_cast<unsigned char>(pattern[p]))
                return inSet;
        } else if (here == c) {
            return inSet;
        }
    }
    return !inSet;
}

/// Whether the single item written from `p` to `end` takes a character.
inline bool itemTakes(std::string_view pattern, std::size_t p, std::size_t end, unsigned char c)
{
    switch (pattern[p]) {
    case '.':
        return true;
    case Escape:
        return matchesClass(c, pattern[p + 1]);
    case '[':
        return setTakes(pattern, p, end - 1, c);
    default:
        return static_cast<unsigned char>(pattern[p]) == c;
    }
}

/// A pattern without its anchor, and whether it had one.
inline std::pair<std::string_view, bool> anchorOf(std::string_view pattern)
{
    pattern = upToFirstZero(pattern);
    const bool anchored = pattern.starts_with('^');
    return {anchored ? pattern.substr(1) : pattern, anchored};
}

}  // namespace Detail

}  // namespace Vorn::PatternCost
