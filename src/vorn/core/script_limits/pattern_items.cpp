#include "vorn/core/script_limits/pattern_items.h"

#include <array>
#include <utility>

namespace Vorn::PatternCost {

using namespace Detail;

bool searchesPlainly(std::string_view pattern)
{
    constexpr std::string_view Specials = "^$*+?.([%-";
    return upToFirstZero(pattern).find_first_of(Specials) == std::string_view::npos;
}

namespace {

/// The classes of the characters as the library reads them in the C locale, which the program keeps: a walk asks for
/// every character that it tries, and the C library's functions behind a call each cost more than the step itself.
enum ClassBit : U16
{
    Letter = 1 << 0,
    Control = 1 << 1,
    Digit = 1 << 2,
    LowerCase = 1 << 3,
    Punctuation = 1 << 4,
    Space = 1 << 5,
    UpperCase = 1 << 6,
    LetterOrDigit = 1 << 7,
    HexDigit = 1 << 8,
    Zero = 1 << 9,
};

constexpr std::array<U16, 256> CharacterClasses = [] {
    std::array<U16, 256> classes{};
    for (S32 c = 0; c < 128; ++c) {
        const bool lower = c >= 'a' && c <= 'z';
        const bool upper = c >= 'A' && c <= 'Z';
        const bool digit = c >= '0' && c <= '9';
        const bool control = c < 32 || c == 127;
        const bool space = c == ' ' || (c >= '\t' && c <= '\r');
        U16 bits = 0;
        bits |= lower || upper ? Letter : 0;
        bits |= control ? Control : 0;
        bits |= digit ? Digit : 0;
        bits |= lower ? LowerCase : 0;
        bits |= !control && !space && !lower && !upper && !digit ? Punctuation : 0;
        bits |= space ? Space : 0;
        bits |= upper ? UpperCase : 0;
        bits |= lower || upper || digit ? LetterOrDigit : 0;
        bits |= digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ? HexDigit : 0;
        bits |= c == 0 ? Zero : 0;
        classes[static_cast<std::size_t>(c)] = bits;
    }
    return classes;
}();

/// The class that a letter names, lower-case or upper-case alike, or none.
constexpr std::array<U16, 256> NamedClasses = [] {
    std::array<U16, 256> named{};
    const std::pair<char, U16> letters[] = {{'a', Letter},      {'c', Control}, {'d', Digit},     {'l', LowerCase},
                                            {'p', Punctuation}, {'s', Space},   {'u', UpperCase}, {'w', LetterOrDigit},
                                            {'x', HexDigit},    {'z', Zero}};
    for (const auto& [letter, bit] : letters) {
        named[static_cast<unsigned char>(letter)] = bit;
        named[static_cast<unsigned char>(letter - 'a' + 'A')] = bit;
    }
    return named;
}();

}  // namespace

bool matchesClass(unsigned char c, unsigned char classLetter)
{
    const U16 named = NamedClasses[classLetter];
    if (named == 0)
        return classLetter == c;
    const bool holds = (CharacterClasses[c] & named) != 0;
    // An upper-case letter names the complement.
    return classLetter < 'a' ? !holds : holds;
}

}  // namespace Vorn::PatternCost
