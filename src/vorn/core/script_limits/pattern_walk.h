#pragma once

// The walk: the interpreter's own match attempts over a text, made again in the same order, one step for each try of an
// item at a position, so that it matches where the library matches and counts each try that the library makes. It
// stops, with nothing, once its budget is spent or its deadline passes, and where the library would stop with its
// error.

#include "vorn/core/base/deadline.h"
#include "vorn/core/base/types.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace Vorn::PatternCost {

/// A budget of steps, shared by the match attempts of one call. A walk whose deadline passes gives up as one whose
/// budget is spent: a budget for a text of megabytes is a long walk in itself.
class Walk
{
public:
    /// The captures that the library keeps for one attempt: it stops at an error where a pattern starts more.
    static constexpr std::size_t MaxCaptures = 32;

    Walk(std::string_view subject, std::string_view pattern, U64 budget, const Deadline& deadline = {});

    /// Where a match of the pattern that begins at `start` ends, or nothing. Stops early, with nothing, once the budget
    /// is spent or the pattern turns out malformed.
    std::optional<std::size_t> matchAt(std::size_t start);

    /// Spends steps on work beside the matching, as a walk's own steps. Says whether the walk may go on. The walk takes
    /// no time for them, while the library will, so the walk gives up once the time that they will take would end
    /// past the deadline.
    bool spend(U64 steps);

    bool isSpent() const { return mSpent; }
    /// Whether it gave up for the deadline rather than the budget.
    bool isPastTheDeadline() const { return mPastTheDeadline; }
    bool isMalformed() const { return mMalformed; }
    /// Whether the walk may go on: neither spent nor stopped at a malformed pattern.
    bool canGoOn() const { return !mSpent && !mMalformed; }

    U64 getStepsTaken() const { return mBudget - mLeft; }
    /// Where the last attempt that matched began.
    std::optional<std::size_t> getLastMatchStart() const { return mLastMatchStart; }

private:
    struct Capture
    {
        std::size_t start = 0;
        std::ptrdiff_t length = 0;
    };
    static constexpr std::ptrdiff_t Unfinished = -1;
    static constexpr std::ptrdiff_t Position = -2;
    static constexpr U64 StepsBetweenLooksAtTheClock = 4096;

    class Stop
    {};

    void step(U64 count = 1);
    [[noreturn]] void malformed();

    using Pos = std::optional<std::size_t>;
    Pos match(std::size_t s, std::size_t p);
    Pos startCapture(std::size_t s, std::size_t p, std::ptrdiff_t length);
    Pos endCapture(std::size_t s, std::size_t p);
    Pos matchBalance(std::size_t s, std::size_t p);
    Pos matchBackReference(std::size_t s, char digit);
    Pos expandGreedily(std::size_t s, std::size_t p, std::size_t itemEnd);
    Pos expandLazily(std::size_t s, std::size_t p, std::size_t itemEnd);

    std::size_t itemEnd(std::size_t p);
    /// The steps beyond one that trying the item at `p` takes, for the length of its set.
    U64 setSteps(std::size_t p, std::size_t itemEnd) const;
    bool matchesItem(std::size_t s, std::size_t p, std::size_t itemEnd) const;
    bool matchesSet(unsigned char c, std::size_t p, std::size_t setEnd) const;
    char patternAt(std::size_t p) const { return p < mPattern.size() ? mPattern[p] : '\0'; }

    std::string_view mSubject;
    std::string_view mPattern;
    U64 mBudget;
    U64 mLeft;
    Deadline mDeadline;
    U64 mNextLookAtTheClock;
    U64 mSpentBeside = 0;
    bool mSpent = false;
    bool mPastTheDeadline = false;
    bool mMalformed = false;
    std::optional<std::size_t> mLastMatchStart;
    std::size_t mLevel = 0;
    Capture mCaptures[MaxCaptures];
};

/// What the library does with the start positions, each walked under one budget.
Walk walkFind(std::string_view subject, std::string_view pattern, std::size_t init, U64 budget,
              const Deadline& deadline = {});
Walk walkSubstitute(std::string_view subject, std::string_view pattern, S64 maxReplacements, U64 budget,
                    const Deadline& deadline = {}, U64 stepsPerReplacement = 0);
Walk walkIterationStep(std::string_view subject, std::string_view pattern, std::size_t position, U64 budget,
                       const Deadline& deadline = {});

}  // namespace Vorn::PatternCost
