#pragma once

// What a call of the interpreter's pattern functions would cost, counted before the call is made. The interpreter's
// matcher runs inside one library call, where the count hook never looks at the clock, and a short pattern can make
// it backtrack for minutes over a text of a few thousand characters. `PatternCost` walks the same match attempts in
// the same order as that matcher, one step for each try of a pattern item at a position, and gives up as soon as the
// budget is spent. Within the budget the library then does the real work, so the results stay its own.
//
// A pattern that the library would refuse as malformed is not judged here: the walk stops where the library would
// stop with its error, so the library never gets further than the walk did.
//
// The walk, the bounds that spare it and the reading of a pattern's items have headers of their own; this one weighs a
// call with them, and is the one that callers include.

#include "vorn/core/base/deadline.h"
#include "vorn/core/base/types.h"
#include "vorn/core/script_limits/pattern_bounds.h"
#include "vorn/core/script_limits/pattern_items.h"
#include "vorn/core/script_limits/pattern_walk.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>

namespace Vorn::PatternCost {

/// The steps that any call may take, and the steps that each byte of its text adds, so that linear work over a long
/// fair text (a substitution over a few megabytes, an iteration over a long file) is never refused.
inline constexpr U64 BaseSteps = 10'000'000;
inline constexpr U64 StepsPerByte = 64;

/// A call whose bound is within its budget goes to the library unwalked, and the library never looks at the clock: over
/// a long text the budget is seconds of its work, for a pattern of many captures or classes. So a bound spares the walk
/// only where the library would end before the deadline with each step of the walk at the pace measured here
/// (`LibraryPace`). Calls of a few steps are spared without a look at the clock: those that the pace lets go unlooked,
/// which end at most a few tens of milliseconds past it.

/// The budget of one call over a text of `length` bytes.
constexpr U64 budgetFor(std::size_t length)
{
    return BaseSteps + StepsPerByte * length;
}

/// Whether a bound of a call's steps lets it go to the library without a walk.
bool sparesTheWalk(U64 bound, U64 budget, TimeLeft& time);

/// What weighing a call found: that the library may make it, or that it would take more steps than its budget, or that
/// it would end past the deadline.
enum class Verdict
{
    Fits,
    TooComplex,
    TooLong,
};

/// A call fits at once where its bound is within its budget and the time left, else as its walk finds. `worst` is the
/// bound of the pattern's items, where the caller has it.
Verdict weighFind(std::string_view subject, std::string_view pattern, std::size_t init, U64 budget, TimeLeft& time,
                  std::optional<U64> worst = std::nullopt, TextBounds* texts = nullptr);

/// The steps of a search that a walk of at most `most` steps ends, without a look at the clock: a search of one
/// attempt is bounded by what the attempt reads, which a bound for any text cannot see.
std::optional<U64> shortFindSteps(std::string_view subject, std::string_view pattern, std::size_t init, U64 most);
/// `stepsPerReplacement` is what making each replacement costs beside its match.
Verdict weighSubstitution(std::string_view subject, std::string_view pattern, S64 maxReplacements, U64 budget,
                          TimeLeft& time, U64 stepsPerReplacement = 0, TextBounds* texts = nullptr);

/// What an iteration keeps between its steps to bound them: the bounds of its first step that needed them hold for
/// every later step, which has fewer starts to try over less of the text. A step stops at its first match, so a start
/// ahead where the pattern is known to match bounds every step from before it by the starts up to there; the steps
/// from before `lookAheadFrom` look for none, since a look from there found none.
struct IterationBound
{
    std::optional<U64> firstWorst;
    std::optional<ScanBound> scan;
    std::optional<std::size_t> matchAhead;
    std::size_t lookAheadFrom = 0;
};
/// A bound of the steps of one step of an iteration that stands at `position`, from what the iteration keeps: the bound
/// from the text is made only where the pattern's own leaves the step to a walk.
U64 iterationStepBound(std::string_view subject, std::string_view pattern, std::size_t position, U64 budget,
                       IterationBound& kept, TextBounds* texts = nullptr);
/// One step of an iteration, of that bound: whether it fits, and where its match begins when the walk found it, so
/// that the library need not try again the starts before it. Where the bound does not fit the time left, a walk first
/// looks for a match a little ahead, within the work that may go without the clock, which then bounds this step and
/// the next ones: over a long text the bound of a step is that of every start to the text's end, which a call in a
/// server's tick has no time for, while a fair step ends within a few starts. Only where that look finds no match is
/// the step walked itself.
struct IterationStep
{
    Verdict verdict;
    std::optional<std::size_t> matchStart;
};
IterationStep weighIterationStep(std::string_view subject, std::string_view pattern, std::size_t position, U64 budget,
                                 U64 bound, TimeLeft& time, IterationBound& kept);

}  // namespace Vorn::PatternCost
