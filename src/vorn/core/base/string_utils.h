#pragma once

/// Text helpers. Texts are plain bytes: only ASCII has case, digits and white space, whatever the locale.

#include "vorn/core/base/setting_enums.h"
#include "vorn/core/base/types.h"

#include <cstdarg>
#include <map>
#include <string>
#include <string_view>

namespace Vorn {

// Formatting

/// printf into a string of any length.
[[gnu::format(printf, 1, 2)]] std::string formatString(const char* format, ...);
[[gnu::format(printf, 1, 0)]] std::string formatStringV(const char* format, va_list args);

std::string intToString(S32 value);
std::string intToString(U32 value);
std::string intToString(S64 value);
std::string intToString(U64 value);

/// At most six decimals, without trailing zeros.
std::string floatToString(F32 value);

/// At most this many decimals, without trailing zeros. With 0 decimals a single digit is padded with a space.
std::string floatToString(F32 value, S32 decimals);

/// "1.500" becomes "1.5" and "2.000" becomes "2"; a text without a decimal point stays as it is.
std::string stripTrailingZeros(std::string text);

/// Empty for the NUL character.
std::string charToString(char c);

// The values of settings, as the INI file holds them

std::string toString(const std::string& value);
std::string toString(S32 value);
std::string toString(YesNo value);
std::string toString(RelAbs value);
std::string toString(DisplayMode value);
std::string toString(ColorEntryMode value);

// Reading numbers. Use these in place of atof and atoi: each skips white space and reads the decimal number that the
// text starts with, or gives 0 when there is none.

/// The longest number at the start of the text, decimal or hexadecimal ("0x1.8p3"), after white space; 0 when there
/// is none. Always finite: "nan", "inf" and numbers too large for the type give 0.
F32 stringToFloat(std::string_view text);
F64 stringToDouble(std::string_view text);

/// A number outside the range of the type gives the nearest limit.
S32 stringToInt(std::string_view text);
U32 stringToU32(std::string_view text);
S64 stringToS64(std::string_view text);

// Characters

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool isAlphaNumeric(char c)
{
    return isAlpha(c) || isDigit(c);
}

constexpr bool isHex(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

/// Space, tab, line feed, vertical tab, form feed or carriage return.
constexpr bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr bool isPrintable(char c)
{
    return c >= ' ' && c <= '~';
}

constexpr bool isControlChar(char c)
{
    return c > '\0' && c < ' ';
}

/// These three are true for an empty text.
bool isAllDigits(std::string_view text);
bool isHex(std::string_view text);
bool allSameChar(std::string_view text);

bool hasControlChar(std::string_view text);
S32 countCharInString(std::string_view text, char c);

// Case

constexpr char toLowerCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char toUpperCase(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string toLowerCase(std::string_view text);
std::string toUpperCase(std::string_view text);
bool stringsEqualNoCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view text, std::string_view prefix);

/// Negative, zero or positive as a sorts before, with or after b.
S32 compareStringsNoCase(std::string_view a, std::string_view b);

// Trimming; chars is the set of characters to remove

inline constexpr std::string_view DefaultTrimChars = " \n\r\t";

std::string trim(std::string_view text, std::string_view chars = DefaultTrimChars);
std::string trimLeft(std::string_view text, std::string_view chars = DefaultTrimChars);
std::string trimRight(std::string_view text, std::string_view chars = DefaultTrimChars);
void trimInPlace(std::string& text, std::string_view chars = DefaultTrimChars);
void trimLeftInPlace(std::string& text, std::string_view chars = DefaultTrimChars);
void trimRightInPlace(std::string& text, std::string_view chars = DefaultTrimChars);

// Splitting and joining

/// Replaces out with the fields between separators, each cut to 126 characters and trimmed. Empty fields are kept, so
/// there is always at least one.
void splitString(std::string_view text, Vector<std::string>& out, char separator);

/// Splits at white space; double quotes hold several words together and are removed.
Vector<std::string> parseQuotedWords(std::string_view text);

/// The words of a chat command, without its leading slash.
Vector<std::string> parseCommandWords(std::string_view text);

/// Adds items such as "a:1;b:2" to out. A key without a value gets an empty one; a key already there keeps its value.
void parseKeyValuePairs(std::string_view text, std::map<std::string, std::string>& out, std::string_view itemSeparators,
                        std::string_view pairSeparators);

/// The words from index first on, joined by spaces.
std::string concatenateWords(const Vector<std::string>& words, S32 first = 0);
std::string joinStrings(const Vector<std::string>& items, std::string_view separator);

/// Points just past the space that ends the count-th word, or at the end of a text with fewer words.
const char* findPointerOfArg(const char* text, S32 count);

/// The text before the first "#".
std::string stripComment(std::string_view text);

// Replacing, quoting and escaping

/// Replaces every occurrence, left to right; what was put in is not searched again.
std::string replaceString(std::string_view text, std::string_view from, std::string_view to);
std::string replaceAll(const char* text, const char* find, const char* replacement);

/// Doubles backslashes and single quotes, the form in which the statistics database stores texts.
std::string escapeForSql(std::string_view text);

/// The text as one word of a level line, quoted if it needs to be.
std::string quoteForLevelFile(std::string_view text);

/// C escapes for quotes, backslashes and line breaks, entities for markup; other control characters are dropped.
std::string escapeString(std::string_view text);

}  // namespace Vorn
