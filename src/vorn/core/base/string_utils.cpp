/*
 * Turns text into numbers and back, and compares, trims, splits, joins and escapes text. The
 * functions share no changing state, and apart from the in-place trims and the two that fill an
 * out parameter, they hand back their result. Number reading goes through skipToNumber to
 * std::from_chars, with the narrower integers clamped from the S64 result. The splitting functions
 * work by consumption: takeUntil and takeToken shorten the caller's view and return the piece
 * removed, leaving the delimiter that ended it at the front of the rest, where the caller can test
 * for it or drop it.
 */
#include "vorn/core/base/string_utils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Vorn {

namespace {

// The same six characters that isSpace accepts; DefaultTrimChars lacks the vertical tab and the
// form feed.
constexpr std::string_view WhiteSpace = " \t\n\v\f\r";
constexpr size_t MaxFieldLength = 126;

/// The text from where its number starts, as from_chars wants it: without white space or a plus sign.
std::string_view skipToNumber(std::string_view text)
{
    // The search gives npos for a text of white space alone, and removing more than the view holds
    // is undefined, hence the min.
    text.remove_prefix(std::min(text.find_first_not_of(WhiteSpace), text.size()));
    // from_chars takes a minus sign but no plus. In "+-5" the plus stays, so that the text fails
    // to parse and gives 0 instead of -5.
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    return text;
}

/// What follows "0x" when a hexadecimal number follows it, else nothing: "0x" alone reads as the 0 before it.
std::string_view afterHexPrefix(std::string_view text)
{
    // At least three characters are needed, which also makes front() valid on the digits below.
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return {};
    const std::string_view digits = text.substr(2);
    const bool startsWithPoint = digits.front() == '.';
    const size_t firstDigit = startsWithPoint ? 1 : 0;
    // isxdigit is undefined for negative values, which a plain char above 127 can have, hence the
    // cast.
    return firstDigit < digits.size() && std::isxdigit(static_cast<unsigned char>(digits[firstDigit]))
               ? digits
               : std::string_view{};
}

// Reads at 64 bits and clamps to the narrower type: "3000000000" gives 2147483647 as S32, and "-5"
// gives 0 as U32. The limits of Integer must themselves fit in S64.
template <class Integer>
Integer parseSaturating(std::string_view text)
{
    using Limits = std::numeric_limits<Integer>;
    return static_cast<Integer>(std::clamp<S64>(stringToS64(text), Limits::min(), Limits::max()));
}

/// Removes the text before the first of the delimiters (or all of it) from rest, and returns it.
std::string_view takeUntil(std::string_view& rest, std::string_view delimiters)
{
    // Without a delimiter the search gives npos, and substr then takes the whole rest.
    const std::string_view taken = rest.substr(0, rest.find_first_of(delimiters));
    rest.remove_prefix(taken.size());
    return taken;
}

/// Removes the next run of characters other than separators from rest, and returns it. Empty when none is left.
std::string_view takeToken(std::string_view& rest, std::string_view separators)
{
    // Leading separators are skipped first, so a run of them never yields an empty token between
    // two others.
    rest.remove_prefix(std::min(rest.find_first_not_of(separators), rest.size()));
    return takeUntil(rest, separators);
}

/// What escapeString writes in place of the character, or null when it has no escape.
const char* findEscape(char c)
{
    static constexpr std::pair<char, const char*> Escapes[] = {
        {'\b', "\\b"}, {'\t', "\\t"},  {'\n', "\\n"},  {'\f', "\\f"}, {'\r', "\\r"},
        {'"', "\\\""}, {'\\', "\\\\"}, {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"},
    };
    for (const auto& [plain, escaped] : Escapes)
        if (plain == c)
            return escaped;
    return nullptr;
}

}  // namespace

std::string formatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatStringV(format, args);
    va_end(args);
    return text;
}

std::string formatStringV(const char* format, va_list args)
{
    // The first vsnprintf uses up its argument list, so the measuring pass works on a copy and
    // leaves args for the pass that writes.
    va_list measuringArgs;
    va_copy(measuringArgs, args);
    const int length = std::vsnprintf(nullptr, 0, format, measuringArgs);
    va_end(measuringArgs);
    // Negative means a formatting error, which gives an empty text just as a zero length does.
    if (length <= 0)
        return {};

    std::string text(length, '\0');
    // The size passed counts the terminating NUL, which lands on the string's own terminator.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

std::string intToString(S32 value)
{
    return std::to_string(value);
}

std::string intToString(U32 value)
{
    return std::to_string(value);
}

std::string intToString(S64 value)
{
    return std::to_string(value);
}

std::string intToString(U64 value)
{
    return std::to_string(value);
}

std::string floatToString(F32 value)
{
    // 0.1 is printed as "0.100000" and becomes "0.1"; 0.0000001 is printed as "0.000000" and
    // becomes "0".
    return stripTrailingZeros(formatString("%f", value));
}

std::string floatToString(F32 value, S32 decimals)
{
    return stripTrailingZeros(formatString("%2.*f", decimals, value));
}

std::string stripTrailingZeros(std::string text)
{
    // Without this check the zeros of a whole number would go too, and "100" would become "1".
    if (text.find('.') == std::string::npos)
        return text;

    trimRightInPlace(text, "0");
    if (text.ends_with('.'))
        text.pop_back();
    return text;
}

std::string charToString(char c)
{
    return c == '\0' ? std::string() : std::string(1, c);
}

std::string toString(const std::string& value)
{
    return value;
}

std::string toString(S32 value)
{
    return intToString(value);
}

std::string toString(YesNo value)
{
    return value == YesNo::Yes ? "Yes" : "No";
}

std::string toString(RelAbs value)
{
    return value == RelAbs::Relative ? "Relative" : "Absolute";
}

std::string toString(DisplayMode value)
{
    switch (value) {
    case DISPLAY_MODE_FULL_SCREEN_STRETCHED:
        return "Fullscreen-Stretch";
    case DISPLAY_MODE_FULL_SCREEN_UNSTRETCHED:
        return "Fullscreen";
    // DISPLAY_MODE_UNKNOWN ends up here as well and is written as a window.
    default:
        return "Window";
    }
}

std::string toString(ColorEntryMode value)
{
    switch (value) {
    case ColorEntryMode::RGBHEX:
        return "RGBHEX";
    case ColorEntryMode::RGB255:
        return "RGB255";
    default:
        return "RGB100";
    }
}

F32 stringToFloat(std::string_view text)
{
    // A number such as "1e39" fits F64 but becomes infinite as F32, so finiteness is checked again
    // after the conversion.
    const F32 value = static_cast<F32>(stringToDouble(text));
    return std::isfinite(value) ? value : 0;
}

F64 stringToDouble(std::string_view text)
{
    text = skipToNumber(text);
    // The sign stands before the "0x", and from_chars knows no such prefix, so both are taken off
    // by hand: "-0x1.8p3" is read as 1.5 * 8 = 12 and then negated.
    const bool isNegative = text.starts_with('-');
    const std::string_view unsignedText = text.substr(isNegative ? 1 : 0);

    F64 value = 0;
    if (const std::string_view hexDigits = afterHexPrefix(unsignedText); !hexDigits.empty()) {
        std::from_chars(hexDigits.data(), hexDigits.data() + hexDigits.size(), value, std::chars_format::hex);
        value = isNegative ? -value : value;
    } else {
        // When nothing can be read or the number is out of range, from_chars leaves value at 0. It
        // does read "inf" and "nan", which the last line turns into 0.
        std::from_chars(text.data(), text.data() + text.size(), value);
    }
    return std::isfinite(value) ? value : 0;
}

S32 stringToInt(std::string_view text)
{
    return parseSaturating<S32>(text);
}

U32 stringToU32(std::string_view text)
{
    return parseSaturating<U32>(text);
}

S64 stringToS64(std::string_view text)
{
    text = skipToNumber(text);
    S64 value = 0;
    // from_chars leaves value untouched on overflow, so the sign of the text decides which limit
    // to give. Reading stops at the first character that is no digit: "12.7" gives 12.
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range)
        return text.starts_with('-') ? std::numeric_limits<S64>::min() : std::numeric_limits<S64>::max();
    return value;
}

bool isAllDigits(std::string_view text)
{
    return std::ranges::all_of(text, isDigit);
}

bool isHex(std::string_view text)
{
    // isHex is overloaded for texts and characters, so its bare name cannot be passed as isDigit
    // is above; the lambda picks the character version.
    return std::ranges::all_of(text, [](char c) { return isHex(c); });
}

bool allSameChar(std::string_view text)
{
    // front() is undefined on an empty view, so the empty test must come first.
    return text.empty() || text.find_first_not_of(text.front()) == std::string_view::npos;
}

bool hasControlChar(std::string_view text)
{
    return std::ranges::any_of(text, isControlChar);
}

S32 countCharInString(std::string_view text, char c)
{
    return static_cast<S32>(std::ranges::count(text, c));
}

std::string toLowerCase(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = toLowerCase(c);
    return result;
}

std::string toUpperCase(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = toUpperCase(c);
    return result;
}

bool stringsEqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && compareStringsNoCase(a, b) == 0;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    // substr stops at the end of a shorter text, whose size then differs from the prefix's, so the
    // result is false. An empty prefix matches any text.
    return stringsEqualNoCase(text.substr(0, prefix.size()), prefix);
}

S32 compareStringsNoCase(std::string_view a, std::string_view b)
{
    // Bytes are compared as unsigned, so those above 127 sort after ASCII whether or not char is
    // signed.
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        if (const S32 difference = static_cast<U8>(toLowerCase(a[i])) - static_cast<U8>(toLowerCase(b[i])))
            return difference;

    if (a.size() == b.size())
        return 0;
    // Here one text is the start of the other, and the shorter sorts first: "ab" before "abc".
    return a.size() < b.size() ? -1 : 1;
}

std::string trim(std::string_view text, std::string_view chars)
{
    return trimLeft(trimRight(text, chars), chars);
}

std::string trimLeft(std::string_view text, std::string_view chars)
{
    const size_t first = text.find_first_not_of(chars);
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string trimRight(std::string_view text, std::string_view chars)
{
    const size_t last = text.find_last_not_of(chars);
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

void trimInPlace(std::string& text, std::string_view chars)
{
    text = trim(text, chars);
}

void trimLeftInPlace(std::string& text, std::string_view chars)
{
    text = trimLeft(text, chars);
}

void trimRightInPlace(std::string& text, std::string_view chars)
{
    text = trimRight(text, chars);
}

void splitString(std::string_view text, Vector<std::string>& out, char separator)
{
    // The text may be one of out's own entries, so that list is replaced last.
    Vector<std::string> fields;
    while (true) {
        // The cut comes before the trim, so white space at the start of a field counts towards the
        // 126 characters.
        fields.push_back(trim(takeUntil(text, {&separator, 1}).substr(0, MaxFieldLength)));
        // A separator still at the front means another field follows, even an empty one: "a,"
        // gives "a" and "".
        if (text.empty())
            break;
        text.remove_prefix(1);
    }
    out = std::move(fields);
}

Vector<std::string> parseQuotedWords(std::string_view text)
{
    Vector<std::string> words;
    while (true) {
        std::string word(takeToken(text, WhiteSpace));
        if (word.empty())
            return words;

        // For "hello there" in quotes, the token is the opening quote and hello; the text up to
        // the closing quote is then added with its white space intact. Without a closing quote,
        // the word runs to the end of the text.
        if (word.starts_with('"') && !word.ends_with('"')) {
            word += takeUntil(text, "\"");
            if (text.starts_with('"'))
                text.remove_prefix(1);
        }
        // Only quotes at the ends are removed; one inside a word stays. A pair of quotes with
        // nothing between them gives an empty word, which is kept.
        words.push_back(trim(word, "\""));
    }
}

Vector<std::string> parseCommandWords(std::string_view text)
{
    Vector<std::string> words = parseQuotedWords(text);
    // Only one slash goes: "//x" becomes "/x".
    if (!words.empty() && words.front().starts_with('/'))
        words.front().erase(0, 1);
    return words;
}

void parseKeyValuePairs(std::string_view text, std::map<std::string, std::string>& out, std::string_view itemSeparators,
                        std::string_view pairSeparators)
{
    while (!text.empty()) {
        std::string_view item = takeToken(text, itemSeparators);
        // Taking a key and a value from the item ignores what follows them: "a:1:2" stores 1 under
        // a. Separators at the end of the text leave an empty key, which is skipped.
        const std::string_view key = takeToken(item, pairSeparators);
        const std::string_view value = takeToken(item, pairSeparators);
        if (!key.empty())
            out.emplace(key, value);
    }
}

std::string concatenateWords(const Vector<std::string>& words, S32 first)
{
    // The clamp keeps the iterator within the list: a negative first gives all words, one past the
    // end gives an empty text.
    return joinStrings(Vector<std::string>(words.begin() + std::clamp(first, 0, words.size()), words.end()), " ");
}

std::string joinStrings(const Vector<std::string>& items, std::string_view separator)
{
    std::string joined;
    for (S32 i = 0; i < items.size(); i++) {
        if (i > 0)
            joined += separator;
        joined += items[i];
    }
    return joined;
}

const char* findPointerOfArg(const char* text, S32 count)
{
    // Starting as if after a space keeps leading spaces from ending a word. Only the first space
    // of a run counts: in "a  b c" with count 2, the spaces after a and b count, and the result
    // points at c.
    char previous = ' ';
    for (; *text != '\0' && count > 0; previous = *text++)
        if (*text == ' ' && previous != ' ')
            count--;
    return text;
}

std::string stripComment(std::string_view text)
{
    return std::string(takeUntil(text, "#"));
}

std::string replaceString(std::string_view text, std::string_view from, std::string_view to)
{
    // An empty search text would be found at 0 each time without shortening the text, and the loop
    // would never end.
    if (from.empty())
        return std::string(text);

    std::string result;
    for (size_t found = text.find(from); found != std::string_view::npos; found = text.find(from)) {
        result += text.substr(0, found);
        result += to;
        // Searching resumes behind the match, so matches never overlap: replacing "aa" by "b" in
        // "aaa" gives "ba".
        text.remove_prefix(found + from.size());
    }
    result += text;
    return result;
}

std::string replaceAll(const char* text, const char* find, const char* replacement)
{
    return replaceString(text, find, replacement);
}

std::string escapeForSql(std::string_view text)
{
    // Each pass doubles a different character, so neither touches what the other added.
    return replaceString(replaceString(text, "\\", "\\\\"), "'", "''");
}

std::string quoteForLevelFile(std::string_view text)
{
    // An opening quote with white space behind it would read back as an empty word, and the rest as further words.
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);

    // An empty text must be quoted, since without quotes it would leave no word at all on the
    // line.
    if (!text.empty() && text.find_first_of("\"# ") == std::string_view::npos)
        return std::string(text);
    return '"' + replaceString(text, "\"", "\"\"") + '"';
}

std::string escapeString(std::string_view text)
{
    std::string result;
    for (const char c : text) {
        // The escape lookup comes before the control character test, which would otherwise drop
        // tabs and line breaks. Each input character is looked up once, so the ampersand of an
        // entity just written is not escaped again.
        if (const char* escaped = findEscape(c))
            result += escaped;
        else if (!isControlChar(c))
            result += c;
    }
    return result;
}

}  // namespace Vorn
