#include "vorn/core/lua/lua_host.h"

#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/heap_tally.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/lua/lua_base.h"
#include "vorn/core/lua/lua_name.h"
#include "vorn/core/lua/lua_proxy.h"
#include "vorn/core/script_limits/library_pace.h"
#include "vorn/core/script_limits/lua_limits.h"
#include "vorn/core/script_limits/pattern_cost.h"
#include "vorn/core/script_limits/plain_search.h"

#include <algorithm>
#include <limits>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

namespace Vorn::LuaHost {
namespace {

using Detail::callWrapped;
using Detail::gNestedCallOverran;
using Detail::gPendingException;
using Detail::raisePendingException;
using Detail::wrapFunction;

S32 catchScriptErrorsOnly(lua_State* L)
{
    const S32 resultCount = callWrapped(L);
    if (!gPendingException)
        return resultCount;

    lua_settop(L, 0);
    return raisePendingException(L);
}

/// Calls the error handler in the first upvalue, unless the call is being stopped.
S32 handleUnlessStopped(lua_State* L)
{
    if (gPendingException)
        return 1;

    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

/// A coroutine runs the script's instructions on a thread of its own, whose count hook is paced while it runs.
S32 resumeCounted(lua_State* L)
{
    lua_State* thread = lua_tothread(L, 1);
    const std::optional<LuaLimits::Running> running =
        thread ? std::optional<LuaLimits::Running>(std::in_place, thread) : std::nullopt;
    return catchScriptErrorsOnly(L);
}

/// The function that the library's `wrap` makes resumes the coroutine in its first upvalue.
S32 resumeWrapped(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_getupvalue(L, 1, 1);
    lua_State* thread = lua_tothread(L, -1);
    lua_pop(L, 1);
    const std::optional<LuaLimits::Running> running =
        thread ? std::optional<LuaLimits::Running>(std::in_place, thread) : std::nullopt;
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

S32 wrapCounted(lua_State* L)
{
    callWrapped(L);
    lua_pushcclosure(L, resumeWrapped, 1);
    return 1;
}

S32 guardHandlerAndCatchScriptErrorsOnly(lua_State* L)
{
    luaL_checkany(L, 2);
    guardErrorHandler(L, 2);
    return catchScriptErrorsOnly(L);
}

/// The interpreter's matcher recurses once for each repetition and capture, with no limit of its own.
void checkPatternDepth(lua_State* L, const PatternCost::ReadPattern& pattern)
{
    constexpr std::size_t MaxDepth = 2000;

    luaL_argcheck(L, pattern.getRecursions() <= MaxDepth, 2, "pattern too complex");
}

/// Reads the pattern, the second argument, as the library does, and checks its depth.
const PatternCost::ReadPattern& checkPatternDepth(lua_State* L)
{
    std::size_t length = 0;
    const char* text = luaL_checklstring(L, 2, &length);
    const PatternCost::ReadPattern& pattern = PatternCost::readPattern(std::string_view(text, length));
    checkPatternDepth(L, pattern);
    return pattern;
}

constexpr const char* TooComplexText = "pattern too complex for a text this long";

/// The shipped error handler still matches while a script is being stopped, and must finish its report.
Deadline walkDeadline(lua_State* L)
{
    return isStopping() ? Deadline() : LuaLimits::deadlineOf(L);
}

/// Whether a call whose pattern bounds it to `worst` steps goes to the library at once, without a look at the clock: a
/// loop of long matches ends at the first that would begin past the deadline, and one of short ones once their work
/// since the last look would pass what may go unlooked.
bool goesAtOnce(U64 worst, U64 budget)
{
    return worst <= budget && goesWithoutTheClock(worst);
}

/// Looks at the clock, once for the whole weighing of the call, and stops the script where its time is spent.
TimeLeft lookAtTheClock(lua_State* L)
{
    TimeLeft time(walkDeadline(L));
    if (time.hasPassed())
        LuaLimits::stopForTime(L);
    return time;
}

/// A call that would end past the deadline stops the script for its time; one past its budget is an ordinary error.
void stopIfTooLong(lua_State* L, PatternCost::Verdict verdict)
{
    if (verdict == PatternCost::Verdict::TooLong)
        LuaLimits::stopForTime(L);
}

S32 refuse(lua_State* L, PatternCost::Verdict verdict)
{
    stopIfTooLong(L, verdict);
    return luaL_argerror(L, 2, TooComplexText);
}

/// A text argument as the library reads it, or nothing where the library would refuse it with its own error.
std::optional<std::string_view> textArgument(lua_State* L, S32 index)
{
    // The library's texts are strings and numbers; a number becomes a string where it stands.
    std::size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return text ? std::optional(std::string_view(text, length)) : std::nullopt;
}

std::optional<S64> integerArgument(lua_State* L, S32 index, S64 fallback)
{
    if (lua_isnoneornil(L, index))
        return fallback;
    if (!lua_isnumber(L, index))
        return std::nullopt;
    return lua_tointeger(L, index);
}

/// Where a search that is given `init` begins: counted from the end when negative, and kept within the text.
std::size_t searchStart(S64 init, std::size_t length)
{
    const auto signedLength = static_cast<S64>(length);
    if (init < 0)
        init = std::max<S64>(init + signedLength + 1, 0);
    return static_cast<std::size_t>(std::clamp<S64>(init - 1, 0, signedLength));
}

/// The arguments of a search as the library reads them, or nothing where it would refuse them with its own error.
struct SearchArguments
{
    std::string_view subject;
    std::string_view pattern;
    S64 init;
};

std::optional<SearchArguments> searchArguments(lua_State* L)
{
    const std::optional<std::string_view> subject = textArgument(L, 1);
    const std::optional<std::string_view> pattern = textArgument(L, 2);
    const std::optional<S64> init = integerArgument(L, 3, 1);
    if (!subject || !pattern || !init)
        return std::nullopt;
    return SearchArguments{*subject, *pattern, *init};
}

/// An anchored search makes one attempt, which a fair pattern ends within a few bytes of its start however long the
/// text: its bound for any text of that length is still as long as the text, and one made from what the text holds
/// reads the whole text. So it is walked first, up to this many steps, and the library then takes as many.
constexpr U64 ShortWalkSteps = 4096;

/// An anchored search whose one attempt the first bytes of its text bound goes to the library at once.
bool goesByItsFirstBytes(const SearchArguments& arguments, const PatternCost::ReadPattern& pattern, std::size_t start)
{
    const std::optional<U64> steps = pattern.anchoredAttemptSteps(arguments.subject, start);
    return steps && goesWithoutTheClock(*steps);
}

bool goesAsItsShortWalk(const SearchArguments& arguments, std::size_t start)
{
    const std::optional<U64> steps =
        PatternCost::shortFindSteps(arguments.subject, arguments.pattern, start, ShortWalkSteps);
    // The walk, and then the library's own steps.
    return steps && goesWithoutTheClock(2 * *steps);
}

/// The bounds from the long texts of the interpreter, or none for one without limits, whose allocator keeps no count.
PatternCost::TextBounds* textBoundsOf(lua_State* L)
{
    LuaLimits* limits = LuaLimits::of(L);
    return limits ? &limits->getTextBounds() : nullptr;
}

/// The matcher runs inside one library call, where the count hook never looks at the clock, so each call is first
/// walked under a budget of steps, and refused when it would pass it.
S32 searchWithinCost(lua_State* L, const SearchArguments& arguments, const PatternCost::ReadPattern& pattern)
{
    checkPatternDepth(L, pattern);
    LibraryWork::countWeighing();
    const U64 budget = PatternCost::budgetFor(arguments.subject.size());
    const std::size_t start = searchStart(arguments.init, arguments.subject.size());
    const U64 worst = pattern.worstFindSteps(arguments.subject.size(), start);
    const bool walksFirst = pattern.isAnchored() && worst > ShortWalkSteps;
    if (walksFirst && goesByItsFirstBytes(arguments, pattern, start))
        return callWrapped(L);
    if ((walksFirst && goesAsItsShortWalk(arguments, start)) || (!walksFirst && goesAtOnce(worst, budget)))
        return callWrapped(L);
    TimeLeft time = lookAtTheClock(L);
    const PatternCost::Verdict verdict =
        PatternCost::weighFind(arguments.subject, arguments.pattern, start, budget, time, worst, textBoundsOf(L));
    if (verdict != PatternCost::Verdict::Fits)
        return refuse(L, verdict);
    lookedAtTheClock(worst);
    return callWrapped(L);
}

/// The game's plain search reads a byte of its text in up to 20 ns at its slowest, over a needle that nearly matches
/// everywhere, and some 0.01 ns on a fair text: a byte is a step of library work, and a loop of short finds looks at
/// the clock once their work would pass what may go unlooked, rather than at each find.
constexpr std::size_t SearchedBytesInOneStep = 1;

/// The library compares the needle at every place of a plain search, which costs the product of the lengths inside
/// one call; the game's own search gives the same answer in time that grows with their sum, and gives up at the
/// deadline, since one search over a long text may take longer than a call has left.
S32 findPlainly(lua_State* L, const SearchArguments& arguments)
{
    countWorkOrLookAtTheClock(L, 1 + arguments.subject.size() / SearchedBytesInOneStep);
    const std::string_view needle = arguments.pattern;
    std::size_t found = std::string_view::npos;
    bool pastTheDeadline = false;
    try {
        found = findPlainText(arguments.subject, needle, searchStart(arguments.init, arguments.subject.size()),
                              walkDeadline(L));
    } catch (const DeadlinePassed&) {
        pastTheDeadline = true;
    }
    if (pastTheDeadline)
        LuaLimits::stopForTime(L);
    if (found == std::string_view::npos) {
        lua_pushnil(L);
        return 1;
    }
    lua_pushinteger(L, static_cast<lua_Integer>(found + 1));
    lua_pushinteger(L, static_cast<lua_Integer>(found + needle.size()));
    return 2;
}

/// Arguments that the library refuses are left to its own error, once the pattern's depth is checked.
S32 checkDepthAndCallWrapped(lua_State* L)
{
    checkPatternDepth(L);
    return callWrapped(L);
}

S32 findWithinCost(lua_State* L)
{
    const std::optional<SearchArguments> arguments = searchArguments(L);
    if (!arguments)
        return checkDepthAndCallWrapped(L);
    // A plain search never reaches the matcher, so its pattern may be of any depth.
    const PatternCost::ReadPattern& pattern = PatternCost::readPattern(arguments->pattern);
    if (lua_toboolean(L, 4) || pattern.searchesPlainly())
        return findPlainly(L, *arguments);
    return searchWithinCost(L, *arguments, pattern);
}

S32 matchWithinCost(lua_State* L)
{
    const std::optional<SearchArguments> arguments = searchArguments(L);
    if (!arguments)
        return checkDepthAndCallWrapped(L);
    return searchWithinCost(L, *arguments, PatternCost::readPattern(arguments->pattern));
}

S32 substituteWithinCost(lua_State* L)
{
    const PatternCost::ReadPattern& read = checkPatternDepth(L);
    const std::optional<std::string_view> subject = textArgument(L, 1);
    const std::optional<std::string_view> pattern = textArgument(L, 2);
    // The library reads the count of replacements as an `int`, so a count past its range wraps around as it does there.
    const std::optional<S64> maxReplacements =
        subject ? integerArgument(L, 4, static_cast<S64>(static_cast<int>(subject->size() + 1))) : std::nullopt;
    if (!subject || !pattern || !maxReplacements)
        return callWrapped(L);

    const S32 replacementType = lua_type(L, 3);
    const std::optional<std::string_view> replacement =
        replacementType == LUA_TSTRING || replacementType == LUA_TNUMBER ? textArgument(L, 3) : std::nullopt;
    const U64 stepsPerReplacement = replacement ? read.replacementSteps(*replacement)
                                    : replacementType == LUA_TFUNCTION || replacementType == LUA_TTABLE
                                        ? PatternCost::CalledReplacementSteps
                                        : 0;
    LibraryWork::countWeighing();
    const U64 budget = PatternCost::budgetFor(subject->size());
    const S64 replacements = static_cast<int>(*maxReplacements);
    const U64 worst = read.worstSubstituteSteps(subject->size(), replacements, stepsPerReplacement);
    if (goesAtOnce(worst, budget))
        return callWrapped(L);
    TimeLeft time = lookAtTheClock(L);
    const PatternCost::Verdict verdict = PatternCost::weighSubstitution(*subject, *pattern, replacements, budget, time,
                                                                        stepsPerReplacement, textBoundsOf(L));
    if (verdict != PatternCost::Verdict::Fits)
        return refuse(L, verdict);
    lookedAtTheClock(worst);
    return callWrapped(L);
}

/// What an iteration keeps of its pattern's bounds over its text between its steps, with the text and the pattern that
/// they are made for: those of the library's iterator, which holds them as long as the iteration lives.
struct KeptIterationBound
{
    std::string_view subject;
    std::string_view pattern;
    PatternCost::IterationBound bound;
};

/// The upvalues of the library's iterator, which are also the first of the game's.
constexpr S32 IteratedSubject = 1;
constexpr S32 IteratedPattern = 2;
constexpr S32 IterationPosition = 3;
constexpr S32 KeptBound = 4;
constexpr S32 LibraryIterator = 5;

/// Walks each step of the library's iterator, from where its iteration stands, before the iterator takes it; then runs
/// the iterator's function in this frame, a call fewer for each step. This closure holds the iterator's text, pattern
/// and position as its own first upvalues, which the function reads and moves on as it would its own.
S32 iterateWithinCost(lua_State* L)
{
    const auto position =
        static_cast<std::size_t>(std::max<lua_Integer>(lua_tointeger(L, lua_upvalueindex(IterationPosition)), 0));
    auto& kept = *static_cast<KeptIterationBound*>(lua_touserdata(L, lua_upvalueindex(KeptBound)));
    LibraryWork::countWeighing();
    if (position <= kept.subject.size()) {
        const U64 budget = PatternCost::budgetFor(kept.subject.size());
        const U64 bound =
            PatternCost::iterationStepBound(kept.subject, kept.pattern, position, budget, kept.bound, textBoundsOf(L));
        if (!goesAtOnce(bound, budget)) {
            TimeLeft time = lookAtTheClock(L);
            const PatternCost::IterationStep step =
                PatternCost::weighIterationStep(kept.subject, kept.pattern, position, budget, bound, time, kept.bound);
            if (step.verdict != PatternCost::Verdict::Fits) {
                stopIfTooLong(L, step.verdict);
                return luaL_error(L, "%s", TooComplexText);
            }
            lookedAtTheClock(bound);
            // The library's iterator would try again every start that the walk found no match at.
            if (step.matchStart) {
                lua_pushinteger(L, static_cast<lua_Integer>(*step.matchStart));
                lua_replace(L, lua_upvalueindex(IterationPosition));
            }
        }
    } else {
        LuaLimits::stopIfOutOfTime(L);
    }
    lua_settop(L, 0);
    return lua_tocfunction(L, lua_upvalueindex(LibraryIterator))(L);
}

/// An iterator whose upvalues are not a text, a pattern and a position is left unweighed, as any other function.
S32 iterateUnweighed(lua_State* L)
{
    LuaLimits::stopIfOutOfTime(L);
    lua_settop(L, 0);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L);
}

/// The text of an upvalue of the function on the top of the stack, or nothing.
std::optional<std::string_view> upvalueText(lua_State* L, S32 upvalue)
{
    if (!lua_getupvalue(L, -1, upvalue))
        return std::nullopt;
    std::optional<std::string_view> text;
    if (lua_type(L, -1) == LUA_TSTRING) {
        std::size_t length = 0;
        const char* bytes = lua_tolstring(L, -1, &length);
        text.emplace(bytes, length);
    }
    lua_pop(L, 1);
    return text;
}

/// Whether the function on the top of the stack is a function of the library with a number as the upvalue of the
/// position and no upvalue after it.
bool holdsAPositionLast(lua_State* L)
{
    if (!lua_tocfunction(L, -1))
        return false;
    if (lua_getupvalue(L, -1, KeptBound)) {
        lua_pop(L, 1);
        return false;
    }
    if (!lua_getupvalue(L, -1, IterationPosition))
        return false;
    const bool isNumber = lua_type(L, -1) == LUA_TNUMBER;
    lua_pop(L, 1);
    return isNumber;
}

/// An iteration whose bound over every start, from its text's length and its pattern, is at most this share of what may
/// go unlooked is short. Each step of an iteration tries starts that no other step tries, and the matches take each
/// byte once at most, so that bound holds for all the steps together: a short iteration counts it as library work at
/// its first step after each look at the clock, and its steps go to the library's iterator without a weighing of
/// their own. A call after the last match tries the starts after it again, so each such call counts the bound again:
/// a substitution may call a spent iterator for each of its matches with no instruction between, where one that
/// counted nothing ran a call of 2 s for 3. A line of chat or of a generator's arguments read two captures at a time
/// is bounded so by some tens of thousands of steps; a step weighed from where it stands had cost the iteration a pass
/// over its text, and its time half again as much as the library's.
constexpr U64 ShortIterationShare = 16;

/// The function of the library's iterator, which reads its text, pattern and position from the first three upvalues
/// of the closure that runs it.
lua_CFunction gLibraryIterator = nullptr;

/// The upvalues of a short iterator after the library's: the bound of its iteration, and the look at the clock after
/// which it was counted, or none.
constexpr S32 ShortIterationBound = 4;
constexpr S32 CountedSinceLook = 5;
constexpr lua_Integer NotCounted = -1;

/// A step of a short iteration, whose work the bound of the whole iteration holds as long as it finds matches: the
/// first step after each look at the clock counts it, and the library's iterator then runs in this frame. A call after
/// the last match tries the starts after it again, so every such call counts the bound.
S32 iterateCountingItsBound(lua_State* L)
{
    if (lua_tointeger(L, lua_upvalueindex(CountedSinceLook)) != static_cast<lua_Integer>(LibraryWork::looks())) {
        countWorkOrLookAtTheClock(L, static_cast<U64>(lua_tointeger(L, lua_upvalueindex(ShortIterationBound))));
        lua_pushinteger(L, static_cast<lua_Integer>(LibraryWork::looks()));
        lua_replace(L, lua_upvalueindex(CountedSinceLook));
    }
    lua_settop(L, 0);
    const S32 results = gLibraryIterator(L);
    if (results == 0) {
        lua_pushinteger(L, NotCounted);
        lua_replace(L, lua_upvalueindex(CountedSinceLook));
    }
    return results;
}

/// The bound over every start of an iteration of the first argument by the pattern that `read` is of, or nothing where
/// the first is no text or the pattern opens with an anchor, which is no anchor for an iteration, where the read of
/// the pattern takes it for one. Nothing either where the library may stop at an error of the pattern: that leaves
/// the iteration where it stood, so the next call tries the same starts again, and a sort whose comparison calls
/// such an iterator, or an error handler that is the iterator itself, repeats them with no instruction between.
std::optional<U64> iterationBound(lua_State* L, const PatternCost::ReadPattern& read)
{
    const std::optional<std::string_view> subject = textArgument(L, 1);
    if (!subject || read.isAnchored() || read.mayStopAtAnError())
        return std::nullopt;
    return read.worstSubstituteSteps(subject->size(), 0, 0);
}

/// The iterator of a short iteration, made as the library makes its own, with two more upvalues: one block, as the
/// library's, and no weighing at its steps.
S32 pushShortIterator(lua_State* L, U64 bound)
{
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushinteger(L, static_cast<lua_Integer>(bound));
    lua_pushinteger(L, NotCounted);
    lua_pushcclosure(L, iterateCountingItsBound, CountedSinceLook);
    return 1;
}

S32 iterateWithinCostFromTheStart(lua_State* L)
{
    const PatternCost::ReadPattern& read = checkPatternDepth(L);
    LibraryWork::countWeighing();
    // The bound is decided once, from the text's length and the pattern.
    const std::optional<U64> steps = iterationBound(L, read);
    if (steps && gLibraryIterator && *steps <= LibraryPace::stepsWithoutTheClock() / ShortIterationShare)
        return pushShortIterator(L, *steps);
    callWrapped(L);
    const std::optional<std::string_view> subject = upvalueText(L, IteratedSubject);
    const std::optional<std::string_view> pattern = upvalueText(L, IteratedPattern);
    if (!subject || !pattern || !holdsAPositionLast(L)) {
        lua_pushcclosure(L, iterateUnweighed, 1);
        return 1;
    }
    for (S32 upvalue = IteratedSubject; upvalue <= IterationPosition; ++upvalue)
        lua_getupvalue(L, -upvalue, upvalue);
    static_assert(std::is_trivially_destructible_v<KeptIterationBound>, "a userdata is freed without its destructor");
    new (lua_newuserdata(L, sizeof(KeptIterationBound))) KeptIterationBound{*subject, *pattern, {}};
    lua_pushvalue(L, -5);
    lua_pushcclosure(L, iterateWithinCost, LibraryIterator);
    return 1;
}

/// The interpreter's `unpack` overflows in counting a huge range, and then writes past its stack. A range of
/// thousands of values is some 40 µs, and a substitution that finds a table's missing keys with `unpack` calls it
/// for each match with no instruction between: each counts its values, this many to a step of library work.
constexpr S64 UnpackedValuesInOneStep = 8;

S32 unpackCountableRangesOnly(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    const S64 first = luaL_optint(L, 2, 1);
    const S64 last = luaL_optint(L, 3, lua_objlen(L, 1));
    if (last - first >= LUAI_MAXCSTACK)
        return luaL_error(L, "too many results to unpack");
    countWorkOrLookAtTheClock(L, 1 + static_cast<U64>(std::max<S64>(last - first + 1, 0) / UnpackedValuesInOneStep));
    return callWrapped(L);
}

/// The collector's work between two looks at the clock, in the kilobytes of the interpreter's step. Below
/// `StepsFromKB` of what the interpreter holds, a whole collection takes a few milliseconds and goes in one.
constexpr S32 CollectionStepKB = 256;
constexpr S32 StepsFromKB = 8 << 10;

/// Runs the collector in steps, looking at the clock between them, until `cycles` of its cycles have ended or it has
/// done `kilobytes` of work, and says whether a cycle ended.
bool collectInSteps(lua_State* L, S32 cycles, U64 kilobytes)
{
    bool hasEnded = false;
    for (U64 done = 0; cycles > 0 && done < kilobytes; done += CollectionStepKB) {
        LuaLimits::stopIfOutOfTime(L);
        const auto step = static_cast<S32>(std::min<U64>(kilobytes - done, CollectionStepKB));
        if (lua_gc(L, LUA_GCSTEP, step) == 1) {
            hasEnded = true;
            --cycles;
        }
    }
    return hasEnded;
}

/// The collector's settings hold for every script, so none may stop it or change its pace. A whole collection walks
/// all that the scripts hold, whoever holds it, so over much it goes in steps that look at the clock: "collect" ends
/// the cycle under way and then runs a whole one, which frees all that was garbage when it was asked for, a long
/// "step" is as many short ones, and a "step" of a negative size short ones to the end of the cycle.
S32 collectWithoutRetuning(lua_State* L)
{
    constexpr std::string_view SharedOptions[] = {"stop", "setpause", "setstepmul"};

    LuaLimits::stopIfOutOfTime(L);
    const std::string_view option = luaL_optstring(L, 1, "collect");
    if (std::ranges::find(SharedOptions, option) != std::end(SharedOptions))
        return luaL_argerror(
            L, 1, lua_pushfstring(L, "option '%s' would change the collector for every script", option.data()));
    if (option == "collect" && lua_gc(L, LUA_GCCOUNT, 0) >= StepsFromKB) {
        collectInSteps(L, 2, std::numeric_limits<U64>::max());
        lua_pushinteger(L, 0);
        return 1;
    }
    // A step of a negative size runs to the end of the cycle under way, however much it walks.
    const lua_Integer stepKB = option == "step" ? luaL_optinteger(L, 2, 0) : 0;
    if (stepKB > CollectionStepKB || stepKB < 0) {
        lua_pushboolean(L,
                        collectInSteps(L, 1, stepKB < 0 ? std::numeric_limits<U64>::max() : static_cast<U64>(stepKB)));
        return 1;
    }
    return callWrapped(L);
}

/// Drops a first line that starts with "#", but not its line end, so that the line numbers stay true.
std::string_view skipInterpreterLine(std::string_view source)
{
    return source.starts_with('#') ? source.substr(std::min(source.find('\n'), source.size())) : source;
}

/// No script may hold more than a generator's share, so a longer source is no script. A level or a robot names the
/// file, which may be a link to a device or a pipe that never ends, and all of it would be read before any share
/// counted it.
constexpr std::size_t MaxSourceBytes = ScriptBudget::GeneratorShare;

/// Pushes the chunk of a file, or the reason why there is none.
bool tryCompileFile(lua_State* L, const std::string& path)
{
    const std::optional<std::string> source = readFileStart(path, MaxSourceBytes + 1);
    if (source && source->size() > MaxSourceBytes) {
        lua_pushfstring(L, "%s is longer than %d bytes", path.c_str(), static_cast<S32>(MaxSourceBytes));
        return false;
    }
    if (source)
        return compile(L, skipInterpreterLine(*source), "@" + path) == 0;

    lua_pushfstring(L, "cannot open %s", path.c_str());
    return false;
}

/// Pushes what the table at `index` holds for the module that the first argument names, or nothing. The name is the
/// argument's own string, which is not made again.
bool pushModuleFrom(lua_State* L, S32 index)
{
    lua_pushvalue(L, 1);
    lua_gettable(L, index);
    if (!lua_isnil(L, -1))
        return true;

    lua_pop(L, 1);
    return false;
}

S32 requireModule(lua_State* L)
{
    constexpr S32 Environment = lua_upvalueindex(1);
    constexpr S32 LoadedModules = lua_upvalueindex(2);
    constexpr S32 Libraries = lua_upvalueindex(3);
    constexpr S32 Folder = lua_upvalueindex(4);

    const char* name = luaL_checkstring(L, 1);
    if (pushModuleFrom(L, LoadedModules) || pushModuleFrom(L, Libraries))
        return 1;

    // Every dot becomes a separator, so no name leads out of the folder.
    const std::string path = std::string(lua_tostring(L, Folder)) + "/" + replaceString(name, ".", "/") + ".lua";
    if (!fileExists(path))
        return luaL_error(L, "module '%s' not found", name);
    if (!tryCompileFile(L, path))
        return luaL_error(L, "error loading module '%s':\n\t%s", name, lua_tostring(L, -1));

    lua_pushvalue(L, Environment);
    lua_setfenv(L, -2);
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    if (lua_isnil(L, -1))
        lua_pushboolean(L, true);

    lua_pushvalue(L, 1);
    lua_pushvalue(L, -2);
    lua_settable(L, LoadedModules);
    return 1;
}

/// The function of the library's iterator, taken from one that the library makes.
lua_CFunction libraryIterator(lua_State* L)
{
    lua_getglobal(L, LUA_STRLIBNAME);
    lua_getfield(L, -1, "gmatch");
    lua_pushliteral(L, "");
    lua_pushliteral(L, "");
    lua_call(L, 2, 1);
    const lua_CFunction iterator = lua_tocfunction(L, -1);
    lua_pop(L, 2);
    return iterator;
}

}  // namespace

bool Detail::stopAfterNestedCallOverran(lua_State* L)
{
    gNestedCallOverran = false;
    if (!LuaLimits::deadlineOf(L).hasPassed())
        return false;

    gPendingException = LuaLimits::timeErrorText(L);
    return true;
}

S32 Detail::raiseRefusal(lua_State* L, const char* reason)
{
    lookAtTheClockNext();
    if (gNestedCallOverran && stopAfterNestedCallOverran(L))
        return raisePendingException(L);

    luaL_where(L, 1);
    lua_pushstring(L, reason);
    lua_concat(L, 2);
    return lua_error(L);
}

S32 protectedCall(lua_State* L, S32 argCount, S32 resultCount, S32 errorHandler)
{
    S32 status = 0;
    bool wasMemoryRefused = false;
    {
        const LuaLimits::Call call(L);
        status = lua_pcall(L, argCount, resultCount, errorHandler);
        wasMemoryRefused = call.wasMemoryRefused();
    }
    LuaLimits* limits = LuaLimits::of(L);
    if (limits && limits->takeOverdrawn() && !gPendingException)
        gPendingException = MemoryErrorText;
    if (limits && !limits->isCalling()) {
        HeapTally::stopAll();
        LuaProxy::collectDropped(L);
    }
    gNestedCallOverran = limits && limits->isCalling() && limits->getDeadline().hasPassed();

    if (gPendingException)
        throw LuaStop(*std::exchange(gPendingException, std::nullopt));
    if (status == LUA_ERRMEM && wasMemoryRefused) {
        lua_pop(L, 1);
        lua_pushstring(L, MemoryErrorText);
    }
    return status;
}

void guardStandardLibraries(lua_State* L)
{
    wrapFunction(L, "_G", "pcall", catchScriptErrorsOnly);
    wrapFunction(L, "_G", "xpcall", guardHandlerAndCatchScriptErrorsOnly);
    wrapFunction(L, LUA_COLIBNAME, "resume", resumeCounted);
    wrapFunction(L, LUA_COLIBNAME, "wrap", wrapCounted);

    wrapFunction(L, "_G", "unpack", unpackCountableRangesOnly);
    wrapFunction(L, "_G", "collectgarbage", collectWithoutRetuning);
    wrapFunction(L, LUA_STRLIBNAME, "find", findWithinCost);
    wrapFunction(L, LUA_STRLIBNAME, "match", matchWithinCost);
    wrapFunction(L, LUA_STRLIBNAME, "gsub", substituteWithinCost);
    gLibraryIterator = libraryIterator(L);
    for (const char* name : {"gmatch", "gfind"})
        wrapFunction(L, LUA_STRLIBNAME, name, iterateWithinCostFromTheStart);
    limitLongLibraryCalls(L);
}

void guardErrorHandler(lua_State* L, S32 index)
{
    const S32 handler = LuaBase::absoluteIndex(L, index);
    lua_pushvalue(L, handler);
    lua_pushcclosure(L, handleUnlessStopped, 1);
    lua_replace(L, handler);
}

std::string popErrorText(lua_State* L)
{
    std::string text = lua_isstring(L, -1) ? lua_tostring(L, -1) : LuaBase::stringifyValue(L, -1);
    lua_pop(L, 1);
    return text;
}

S32 compile(lua_State* L, std::string_view source, const std::string& chunkName)
{
    const std::size_t start = source.find_first_not_of('\n');
    if (start != std::string_view::npos && source[start] == LUA_SIGNATURE[0]) {
        lua_pushliteral(L, "precompiled code is not accepted");
        return LUA_ERRSYNTAX;
    }
    const LuaLimits::Compiling compiling(L);
    return luaL_loadbuffer(L, source.data(), source.size(), chunkName.c_str());
}

void compileFile(lua_State* L, const std::string& path)
{
    if (!tryCompileFile(L, path))
        throw LuaException("Error compiling script " + path + "\n" + popErrorText(L));
}

void installRequire(lua_State* L, S32 index, S32 libraries, const std::string& folder)
{
    const S32 environment = LuaBase::absoluteIndex(L, index);
    libraries = LuaBase::absoluteIndex(L, libraries);
    RequireName.push(L);
    lua_pushvalue(L, environment);
    lua_newtable(L);
    lua_pushvalue(L, libraries);
    lua_pushstring(L, folder.c_str());
    lua_pushcclosure(L, guarded<requireModule>, 4);
    lua_rawset(L, environment);
}

S32 raiseTypeError(lua_State* L, S32 index, const char* expected)
{
    const char* actual = typeName(L, index);
    return luaL_argerror(
        L, index, lua_pushfstring(L, "%s expected, got %s -- did you use '.' instead of ':'?", expected, actual));
}

const char* typeName(lua_State* L, S32 index)
{
    const S32 type = lua_type(L, index);
    return type == LUA_TLIGHTUSERDATA ? "point" : lua_typename(L, type);
}

}  // namespace Vorn::LuaHost
