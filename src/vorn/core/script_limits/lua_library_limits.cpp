// The library functions whose work grows with their arguments, held to the scripts' limits.
//
// The count hook looks at the clock between the interpreter's steps only, so a function of the standard library
// runs to its end once called. Each looks at the clock before it starts, so that a loop of long calls ends after the
// first call past the deadline rather than at the next check of the hook. Those that build a result first work out
// how large it can grow and fail, as the allocator does, when the memory limit leaves no room for it; their work is
// then bounded by what the script may hold. Those that call a function for each item, or compare the items of a
// table, look at the clock again as they go.

#include "vorn/core/script_limits/library_work.h"
#include "vorn/core/script_limits/lua_limits.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace Vorn::LibraryWork {
namespace {

/// The longest text that the interpreter makes of a number, and of one item of `string.format`.
constexpr std::size_t MaxNumberText = LUAI_MAXNUMBER2STR;
constexpr std::size_t MaxFormatItem = 512;
/// `string.format` pads a text shorter than the widest width that it reads, two digits.
constexpr std::size_t MaxFormatWidth = 99;
/// How much work a sort or a visit of a table does between two looks at the clock, in comparisons or calls.
constexpr std::size_t WorkPerCheck = 1024;
/// A sort compares two strings up to their first difference; this many bytes weigh as much as a comparison.
constexpr std::size_t BytesPerComparison = 64;
/// `sub`, `upper`, `lower` and `reverse` copy a text a byte at a time, some 2 ns a byte at their slowest where this was
/// measured: this many bytes are a step of library work, no slower than the step that its pace is measured on. A text
/// longer than the large blocks that pace the count hook has them look at the clock first.
constexpr std::size_t TextBytesInOneStep = 8;
constexpr std::size_t LongestTextWithoutTheClock = std::size_t{256} << 10;
/// `os.date` asks the C library for each conversion of its format, up to half a microsecond each where this was
/// measured (`%c`), some ten steps of library work. It goes to the library a piece of its format at a time, and looks
/// at the clock between the pieces, each a millisecond at most.
constexpr U64 StepsOfAConversion = 16;
constexpr std::size_t DateFormatPiece = 4096;

std::size_t saturatingAdd(std::size_t a, std::size_t b)
{
    return a > std::numeric_limits<std::size_t>::max() - b ? std::numeric_limits<std::size_t>::max() : a + b;
}

std::size_t saturatingMultiply(std::size_t a, std::size_t b)
{
    return b != 0 && a > std::numeric_limits<std::size_t>::max() / b ? std::numeric_limits<std::size_t>::max() : a * b;
}

/// The length of the value at the index as a string, or nothing for a value that is neither string nor number.
std::optional<std::size_t> textLength(lua_State* L, S32 index)
{
    if (lua_type(L, index) == LUA_TNUMBER)
        return MaxNumberText;
    if (lua_type(L, index) == LUA_TSTRING)
        return lua_objlen(L, index);
    return std::nullopt;
}

S32 checkTimeFirst(lua_State* L)
{
    LuaLimits::stopIfOutOfTime(L);
    return callWrapped(L);
}

/// A function that reads its text, the first argument, once: short texts need no look at the clock of their own.
S32 checkTimeFirstForLongTexts(lua_State* L)
{
    const std::size_t length = lua_type(L, 1) == LUA_TSTRING ? lua_objlen(L, 1) : MaxNumberText;
    const U64 steps = 1 + length / TextBytesInOneStep;
    if (length <= LongestTextWithoutTheClock && goesWithoutTheClock(steps))
        return callWrapped(L);
    LuaLimits::stopIfOutOfTime(L);
    lookedAtTheClock(steps);
    return callWrapped(L);
}

/// The interpreter's `rep` appends a byte at a time and checks no size first: an empty string repeated two billion
/// times takes seconds, and a long result is refused only once it has nearly filled the memory.
S32 repeat(lua_State* L)
{
    LuaLimits::stopIfOutOfTime(L);
    std::size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    const S32 count = luaL_checkint(L, 2);
    if (length == 0 || count <= 0) {
        lua_pushliteral(L, "");
        return 1;
    }

    const std::size_t size = saturatingMultiply(length, static_cast<std::size_t>(count));
    LuaLimits::reserve(L, size);

    // The result is built by doubling in a block that the allocator counts, and then becomes a string.
    char* block = static_cast<char*>(lua_newuserdata(L, size));
    std::memcpy(block, text, length);
    for (std::size_t done = length; done < size; done *= 2)
        std::memcpy(block + done, block, std::min(done, size - done));
    lua_pushlstring(L, block, size);
    return 1;
}

/// The interpreter's `concat` appends each separator a byte at a time, some 5 ns a byte: a separator of a megabyte
/// between thirty empty texts held a call for 160 ms past its deadline. A long result is copied a piece at a time.
S32 concatenate(lua_State* L)
{
    LuaLimits::stopIfOutOfTime(L);
    luaL_checktype(L, 1, LUA_TTABLE);
    std::size_t separatorLength = 0;
    const char* separator = luaL_optlstring(L, 2, "", &separatorLength);
    const S32 first = luaL_optint(L, 3, 1);
    const S32 last = luaL_opt(L, luaL_checkint, 4, static_cast<S32>(lua_objlen(L, 1)));

    // A value that is neither string nor number ends the count; the interpreter's own function then reports it.
    std::size_t size = 0;
    bool isAllText = true;
    for (S64 i = first; i <= last && isAllText; ++i) {
        lua_rawgeti(L, 1, static_cast<S32>(i));
        const std::optional<std::size_t> length = textLength(L, -1);
        lua_pop(L, 1);
        isAllText = length.has_value();
        size = saturatingAdd(size, saturatingAdd(length.value_or(0), i > first ? separatorLength : 0));
    }
    LuaLimits::reserve(L, size);
    if (!isAllText || size <= LongestTextWithoutTheClock)
        return callWrapped(L);

    // A number's text is no longer than the bound that the size counts for it.
    char* block = static_cast<char*>(lua_newuserdata(L, size));
    std::size_t end = 0;
    for (S64 i = first; i <= last; ++i) {
        if (i > first) {
            std::memcpy(block + end, separator, separatorLength);
            end += separatorLength;
        }
        lua_rawgeti(L, 1, static_cast<S32>(i));
        std::size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        std::memcpy(block + end, text, length);
        end += length;
        lua_pop(L, 1);
    }
    lua_pushlstring(L, block, end);
    return 1;
}

/// The most that one item of a format takes, or nothing when its argument is missing or unfit, which the interpreter's
/// own function then reports.
std::optional<std::size_t> formatItemBound(lua_State* L, char conversion, S32 argument)
{
    if (argument > lua_gettop(L))
        return std::nullopt;
    if (conversion != 's' && conversion != 'q')
        return MaxFormatItem;

    const std::optional<std::size_t> length = textLength(L, argument);
    if (!length)
        return std::nullopt;
    // Quoting writes a byte as at most four.
    return conversion == 'q' ? saturatingAdd(saturatingMultiply(*length, 4), 2) : std::max(*length, MaxFormatWidth);
}

S32 format(lua_State* L)
{
    constexpr std::string_view FlagsAndWidths = "-+ #0123456789.";
    LuaLimits::stopIfOutOfTime(L);

    std::size_t formatLength = 0;
    const char* text = luaL_checklstring(L, 1, &formatLength);
    const std::string_view pattern(text, formatLength);

    std::size_t size = 0;
    S32 argument = 1;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || (i + 1 < pattern.size() && pattern[i + 1] == '%')) {
            i += pattern[i] == '%' ? 1 : 0;
            ++size;
            continue;
        }
        i = std::min(pattern.find_first_not_of(FlagsAndWidths, i + 1), pattern.size() - 1);
        const std::optional<std::size_t> item = formatItemBound(L, pattern[i], ++argument);
        if (!item)
            break;
        size = saturatingAdd(size, *item);
    }
    LuaLimits::reserve(L, size);
    return callWrapped(L);
}

/// The end of the piece of a date's format that starts at `start`: whole conversions, of a `%` and the letter after it.
std::size_t endOfDatePiece(std::string_view format, std::size_t start)
{
    std::size_t end = start;
    while (end < format.size() && end - start < DateFormatPiece)
        end += format[end] == '%' && end + 1 < format.size() ? 2 : 1;
    return end;
}

/// The work of a piece of a date's format, in steps of library work.
U64 dateSteps(std::string_view piece)
{
    return piece.size() + StepsOfAConversion * static_cast<U64>(std::ranges::count(piece, '%'));
}

/// The library's `os.date` converts its format a conversion at a time and looks at the clock nowhere: a format of
/// 4 MB held a call for a second. A long format goes to it in pieces, each with the same time, and the results are
/// joined; a table (`*t`) and a short format go to it whole.
S32 date(lua_State* L)
{
    LuaLimits::stopIfOutOfTime(L);
    std::size_t length = 0;
    const char* text = luaL_optlstring(L, 1, "%c", &length);
    // The library reads the format up to its first zero byte.
    std::string_view format(text, std::find(text, text + length, '\0') - text);
    const bool isUniversal = format.starts_with('!');
    if (isUniversal)
        format.remove_prefix(1);
    if (format.starts_with("*t") || format.size() <= DateFormatPiece) {
        LibraryWork::countWorkOrLookAtTheClock(L, dateSteps(format));
        return callWrapped(L);
    }

    const lua_Number time =
        lua_isnoneornil(L, 2) ? static_cast<lua_Number>(std::time(nullptr)) : luaL_checknumber(L, 2);
    luaL_Buffer result;
    luaL_buffinit(L, &result);
    for (std::size_t start = 0; start < format.size();) {
        const std::size_t end = endOfDatePiece(format, start);
        const std::string_view piece = format.substr(start, end - start);
        LibraryWork::countWorkOrLookAtTheClock(L, dateSteps(piece));

        // A byte of its own ahead of the piece keeps a piece that starts with `!` or is `*t` from reading as the
        // universal time or a table, as it does not where the library reads the format whole; it goes from the result.
        lua_pushvalue(L, lua_upvalueindex(1));
        const std::string pieceFormat = (isUniversal ? "!" : "") + ("." + std::string(piece));
        lua_pushlstring(L, pieceFormat.data(), pieceFormat.size());
        lua_pushnumber(L, time);
        lua_call(L, 2, 1);
        // A time that the C library cannot convert gives nil, as the whole call does.
        if (!lua_isstring(L, -1))
            return 1;
        std::size_t converted = 0;
        const char* bytes = lua_tolstring(L, -1, &converted);
        lua_pushlstring(L, bytes + 1, converted - 1);
        lua_remove(L, -2);
        luaL_addvalue(&result);
        start = end;
    }
    luaL_pushresult(&result);
    return 1;
}

/// Counts work that the interpreter's own loops do without a step of the script, and looks at the clock once enough
/// is done.
void countWork(lua_State* L, std::size_t amount)
{
    static std::size_t done = 0;
    done = saturatingAdd(done, amount);
    if (done < WorkPerCheck)
        return;
    done = 0;
    LuaLimits::stopIfOutOfTime(L);
}

/// The bytes that comparing the two arguments may read: none unless both are strings.
std::size_t comparedBytes(lua_State* L)
{
    if (lua_type(L, 1) != LUA_TSTRING || lua_type(L, 2) != LUA_TSTRING)
        return 0;
    return std::min(lua_objlen(L, 1), lua_objlen(L, 2));
}

/// Calls the function in the first upvalue and counts the call. Without a function it compares its two arguments as
/// a sort does by default, counting what the comparison reads.
S32 callCountingWork(lua_State* L)
{
    if (lua_isnil(L, lua_upvalueindex(1))) {
        countWork(L, 1 + comparedBytes(L) / BytesPerComparison);
        lua_pushboolean(L, lua_lessthan(L, 1, 2));
        return 1;
    }
    countWork(L, 1);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

S32 sort(lua_State* L)
{
    LuaLimits::stopIfOutOfTime(L);
    if (!lua_isnoneornil(L, 2))
        luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_settop(L, 2);
    lua_pushcclosure(L, callCountingWork, 1);
    return callWrapped(L);
}

/// `foreach` and `foreachi` call their function for each item; a function of the library makes none of the
/// interpreter's steps.
S32 visit(lua_State* L)
{
    LuaLimits::stopIfOutOfTime(L);
    if (lua_isfunction(L, 2)) {
        lua_pushvalue(L, 2);
        lua_pushcclosure(L, callCountingWork, 1);
        lua_replace(L, 2);
    }
    return callWrapped(L);
}

}  // namespace

void limitLongLibraryCalls(lua_State* L)
{
    wrapFunction(L, LUA_STRLIBNAME, "rep", repeat);
    wrapFunction(L, LUA_STRLIBNAME, "format", format);
    wrapFunction(L, LUA_TABLIBNAME, "concat", concatenate);
    wrapFunction(L, LUA_TABLIBNAME, "sort", sort);

    for (const char* name : {"foreach", "foreachi"})
        wrapFunction(L, LUA_TABLIBNAME, name, visit);

    for (const char* name : {"upper", "lower", "reverse", "sub"})
        wrapFunction(L, LUA_STRLIBNAME, name, checkTimeFirstForLongTexts);
    for (const char* name : {"insert", "remove", "maxn"})
        wrapFunction(L, LUA_TABLIBNAME, name, checkTimeFirst);
    // The collector's wrapper, made with the other guards, looks at the clock itself.
    wrapFunction(L, "_G", "tonumber", checkTimeFirst);
    wrapFunction(L, LUA_OSLIBNAME, "date", date);
}

}  // namespace Vorn::LibraryWork
