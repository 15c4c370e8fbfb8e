/*
 * Decides, from the cheapest evidence up, whether a pattern call may go to the library: first a
 * bound from the text's length, then one that reads the text, and last a walk of the match
 * attempts within the budget. Bounds are judged by `sparesTheWalk`, walks by `verdictOf`. For
 * iterations, `iterationStepBound` fills the `IterationBound` that the caller keeps between steps,
 * and `weighIterationStep` uses its scan and records in it what a look ahead found, so both must
 * be given the same one, the bound first.
 */
#include "vorn/core/script_limits/pattern_cost.h"

#include "vorn/core/script_limits/library_pace.h"

namespace Vorn::PatternCost {

using namespace Detail;

bool sparesTheWalk(U64 bound, U64 budget, TimeLeft& time)
{
    // Kept as a lambda so that the second call reads the pace anew: once `measureAgainIfDue` has
    // returned true, the same bound may pass.
    const auto spares = [&] {
        return bound <= LibraryPace::stepsWithoutTheClock() || !time.passesWithin(libraryTimeOf(bound));
    };
    return bound <= budget && (spares() || (LibraryPace::measureAgainIfDue() && spares()));
}

namespace {

Verdict verdictOf(const Walk& walk)
{
    // The deadline is asked first because a walk that it stops is marked as spent too, and would
    // otherwise come out as `TooComplex`. A malformed pattern sets neither mark, so it counts as
    // fitting and the library reports the error.
    return walk.isPastTheDeadline() ? Verdict::TooLong : walk.isSpent() ? Verdict::TooComplex : Verdict::Fits;
}

}  // namespace

Verdict weighFind(std::string_view subject, std::string_view pattern, std::size_t init, U64 budget, TimeLeft& time,
                  std::optional<U64> worst, TextBounds* texts)
{
    // The order matters for cost: the text is read only where the bound from its length does not
    // settle the call.
    if (sparesTheWalk(worst ? *worst : worstFindSteps(subject.size(), pattern, init), budget, time) ||
        sparesTheWalk(textFindSteps(subject, pattern, init, texts), budget, time))
        return Verdict::Fits;
    return verdictOf(walkFind(subject, pattern, init, budget, time.getDeadline()));
}

std::optional<U64> shortFindSteps(std::string_view subject, std::string_view pattern, std::size_t init, U64 most)
{
    const Walk walk = walkFind(subject, pattern, init, most);
    // A walk that was stopped has counted only part of the steps, so its number would be too low
    // to serve as a bound.
    return walk.canGoOn() ? std::optional(walk.getStepsTaken()) : std::nullopt;
}

Verdict weighSubstitution(std::string_view subject, std::string_view pattern, S64 maxReplacements, U64 budget,
                          TimeLeft& time, U64 stepsPerReplacement, TextBounds* texts)
{
    if (sparesTheWalk(worstSubstituteSteps(subject.size(), pattern, maxReplacements, stepsPerReplacement), budget,
                      time) ||
        sparesTheWalk(textSubstituteSteps(subject, pattern, maxReplacements, stepsPerReplacement, texts), budget, time))
        return Verdict::Fits;
    return verdictOf(
        walkSubstitute(subject, pattern, maxReplacements, budget, time.getDeadline(), stepsPerReplacement));
}

U64 iterationStepBound(std::string_view subject, std::string_view pattern, std::size_t position, U64 budget,
                       IterationBound& kept, TextBounds* texts)
{
    if (!kept.firstWorst)
        kept.firstWorst = worstIterationStepSteps(subject.size(), pattern, position);
    // Both limits must hold, since a bound within the budget alone may still need the clock. The
    // smaller bounds below are worth their cost only past this point.
    if (*kept.firstWorst <= std::min(budget, LibraryPace::stepsWithoutTheClock()))
        return *kept.firstWorst;
    if (!kept.scan)
        kept.scan = texts ? texts->of(subject, pattern) : ScanBound(subject, pattern);
    const U64 bound = std::min(*kept.firstWorst, textIterationStepSteps(subject.size(), *kept.scan, position));
    // A known match ahead counts only until the iteration has passed it. With the match at 130 and
    // the position at 100, the step tries at most the 31 starts from 100 to 130, both included.
    if (kept.matchAhead && *kept.matchAhead >= position)
        return std::min(bound, kept.scan->ofAttempts(*kept.matchAhead - position + 1));
    return bound;
}

namespace {

/// A start where the pattern matches, found by a walk that begins as far ahead of `position` as half the work that may
/// go without the clock reaches, and spends no more than that; nothing where it finds none. The steps before it then
/// go without a walk, and the look costs a few starts of walking for every such stretch of the text.
std::optional<std::size_t> findMatchAhead(std::string_view subject, std::string_view pattern, std::size_t position,
                                          IterationBound& kept, const Deadline& deadline)
{
    if (!kept.scan || position < kept.lookAheadFrom || position >= subject.size())
        return std::nullopt;
    const U64 reach = LibraryPace::stepsWithoutTheClock() / 2;
    std::size_t starts = 0;
    for (std::size_t most = subject.size() - position; starts < most;) {
        // Bisects for the largest number of starts whose bound stays within `reach`, which needs a
        // bound that does not fall as starts are added. The middle is rounded up so that the range
        // shrinks each time: with `starts` 0 and `most` 1 it is 1, where rounding down would give
        // 0 for ever.
        const std::size_t middle = starts + (most - starts + 1) / 2;
        if (kept.scan->ofAttempts(middle) <= reach)
            starts = middle;
        else
            most = middle - 1;
    }
    // Where few starts fit, their attempts are long: the look would cost as much as the walks that it spares.
    constexpr std::size_t FewestStartsAhead = 64;
    if (starts < FewestStartsAhead)
        return std::nullopt;
    const std::size_t from = position + starts;
    const Walk walk = walkIterationStep(subject, pattern, from, reach, deadline);
    // With the position at 1000 and 500 starts in reach, a failed look from 1500 keeps the steps
    // at 1000 to 1499 from looking again.
    if (!walk.getLastMatchStart())
        kept.lookAheadFrom = from;
    return walk.getLastMatchStart();
}

}  // namespace

IterationStep weighIterationStep(std::string_view subject, std::string_view pattern, std::size_t position, U64 budget,
                                 U64 bound, TimeLeft& time, IterationBound& kept)
{
    if (sparesTheWalk(bound, budget, time))
        return {Verdict::Fits, std::nullopt};
    if (const std::optional<std::size_t> ahead = findMatchAhead(subject, pattern, position, kept, time.getDeadline())) {
        kept.matchAhead = ahead;
        // `kept.scan` holds a value here, because `findMatchAhead` finds nothing without one.
        if (sparesTheWalk(std::min(bound, kept.scan->ofAttempts(*ahead - position + 1)), budget, time))
            return {Verdict::Fits, std::nullopt};
    }
    const Walk walk = walkIterationStep(subject, pattern, position, budget, time.getDeadline());
    return {verdictOf(walk), walk.canGoOn() ? walk.getLastMatchStart() : std::nullopt};
}

}  // namespace Vorn::PatternCost
