#pragma once

// What a call of the interpreter's pattern functions would cost, counted before the call is made. The interpreter's
// matcher runs inside one library call, where the count hook never looks at the clock, and a short pattern can make
// it backtrack for minutes over a text of a few thousand characters. `PatternCost` walks the same match attempts in
// the same order as that matcher, one step for each try of a pattern item at a position, and gives up as soon as the
// budget is spent. Within the budget the library then does the real work, so the results stay its own.
//
// A pattern that the library would refuse as malformed is not judged here: the walk stops where the library would
// stop with its error, so the library never gets further than the walk did.

#include "vorn/core/base/deadline.h"
#include "vorn/core/base/types.h"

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

/// The library reads a replacement text through for each replacement it makes, even where it adds nothing, and makes a
/// text of the capture for each `%1` to `%9` in it: for a position capture, the text of a number, which takes it as
/// long as some thirty tries. A function or a table of replacements it calls or looks up, and then makes a text of
/// what it gives.
inline constexpr U64 ReplacementBytesInOneStep = 4;
inline constexpr U64 CaptureInReplacementSteps = 4;
inline constexpr U64 PositionInReplacementSteps = 32;
inline constexpr U64 CalledReplacementSteps = 32;

/// What making each replacement of a replacement text costs beside its match.
U64 textReplacementSteps(std::string_view pattern, std::string_view replacement);

/// What weighing a search or a substitution needs of its pattern alone, read in one pass: how often the matcher may
/// recurse for it, whether `find` looks for it as plain text, which of its captures are positions, and its items, of
/// which its worst bounds are made for any text (see `worstFindSteps`).
class ReadPattern
{
public:
    /// The text must outlive the read.
    explicit ReadPattern(std::string_view pattern);

    /// The repetitions and captures, each of which the matcher recurses for, counting those that are written escaped.
    std::size_t getRecursions() const { return mRecursions; }
    bool searchesPlainly() const { return mSearchesPlainly; }

    U64 worstFindSteps(std::size_t length, std::size_t init) const;
    U64 worstSubstituteSteps(std::size_t length, S64 maxReplacements, U64 stepsPerReplacement) const;
    /// What making each replacement of a replacement text costs beside its match.
    U64 replacementSteps(std::string_view replacement) const;

private:
    static constexpr std::size_t MaxKeptItems = 64;
    static constexpr std::size_t NotKept = ~std::size_t(0);

    U64 worstScan(U64 attempts, U64 length, U64 taken) const;
    /// Adds the kept items, one at a time, to a sum of what they may take.
    template <typename Sum>
    void addKeptItemsTo(Sum& sum) const;

    /// The pattern up to its first zero byte, without its anchor.
    std::string_view mUnanchored;
    bool mIsAnchored = false;
    bool mIsWellFormed = true;
    bool mSearchesPlainly = false;
    std::size_t mRecursions = 0;
    /// Which of the captures that a replacement text can name, `%1` to `%9`, are positions.
    U16 mPositionCaptures = 0;
    /// The items of a pattern of few of them, else `NotKept`: the worst bounds then read the pattern again.
    std::size_t mItemCount = 0;
    unsigned char mKinds[MaxKeptItems];
    U64 mItemSteps[MaxKeptItems];
    /// Of the worst case of the kept items, what holds for every length of text, and what one attempt may take over
    /// the length last asked for: a loop asks for the same again.
    bool mBacktracks = false;
    U64 mOneTry = 0;
    U64 mPerByte = 0;
    mutable U64 mAttemptLength = ~U64(0);
    mutable U64 mPerAttempt = 0;
};

/// The read of a pattern, kept among the few read last. A call finds the read of its own pattern only: a read is
/// given again where the address, the length and the bytes of the pattern are all those that it was made of. Good
/// until the next call.
const ReadPattern& readPattern(std::string_view pattern);

/// The budget of one call over a text of `length` bytes.
constexpr U64 budgetFor(std::size_t length)
{
    return BaseSteps + StepsPerByte * length;
}

/// A budget of steps, shared by the match attempts of one call. A walk whose deadline passes gives up as one whose
/// budget is spent: a budget for a text of megabytes is a long walk in itself.
class Walk
{
public:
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
    static constexpr std::size_t MaxCaptures = 32;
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

/// Whether a class letter of a pattern (`a` for `%a`, `A` for its complement) holds for a character.
bool matchesClass(unsigned char c, unsigned char classLetter);

/// Whether `find` looks for the pattern as plain text, since nothing in it is special; that costs no walk.
bool searchesPlainly(std::string_view pattern);

/// Bounds of the steps that the walks below may take, from the pattern's items and the text's length alone: a few
/// operations for each item, however long the text. Repetitions that can backtrack multiply the bound by the length of
/// the text, so it is within a budget for short texts, and for long ones only where no attempt can backtrack (a fixed
/// part, then repetitions that may all take nothing, such as `Player%d+` or `(%a+)`).
U64 worstFindSteps(std::size_t length, std::string_view pattern, std::size_t init);
U64 worstSubstituteSteps(std::size_t length, std::string_view pattern, S64 maxReplacements, U64 stepsPerReplacement);
U64 worstIterationStepSteps(std::size_t length, std::string_view pattern, std::size_t position);

/// A bound of the steps of the match attempts of one pattern over one text, from the pattern's items and the longest
/// runs in the text of the characters that its repetitions take: a repetition tries the rest of the pattern no more
/// often than the longest such run allows, and the tries whose next item fails at once cost only that item. Made in
/// one pass over the text and good for every scan of that pattern over that text, so that an iteration keeps it for
/// all its steps. A malformed pattern, or one of many items or repetitions, has no such bound.
class ScanBound
{
public:
    /// No bound.
    ScanBound() = default;
    /// `pattern` without its anchor.
    ScanBound(std::string_view subject, std::string_view pattern);

    /// The most that `attempts` match attempts, each from a different start, may take together.
    U64 ofAttempts(U64 attempts) const;
    /// The same for a scan that stops at its first match, as a search and a step of an iteration do.
    U64 ofAttemptsToTheFirstMatch(U64 attempts) const;

private:
    static constexpr U64 None = ~U64(0);

    U64 mPerAttempt = None;
    /// The most attempts that a scan which stops at its first match can make, for a pattern whose attempts fail only
    /// where no later one can match (such as `(.-)\n`), else `None`.
    U64 mAttemptsToAMatch = None;
    /// What an attempt costs whose first item does not take the character at its start, and how many starts of the
    /// text hold a character that it takes.
    U64 mPerFailingAttempt = None;
    U64 mPassingStarts = None;
};

/// Bounds of the same steps from what the text holds as well (see `ScanBound`), for one pass over the text: within a
/// budget for long texts also where repetitions can backtrack, as long as the runs that they take are short.
U64 textFindSteps(std::string_view subject, std::string_view pattern, std::size_t init);
U64 textSubstituteSteps(std::string_view subject, std::string_view pattern, S64 maxReplacements,
                        U64 stepsPerReplacement);
U64 textIterationStepSteps(std::size_t length, const ScanBound& bound, std::size_t position);

/// What the library does with the start positions, each walked under one budget.
Walk walkFind(std::string_view subject, std::string_view pattern, std::size_t init, U64 budget,
              const Deadline& deadline = {});
Walk walkSubstitute(std::string_view subject, std::string_view pattern, S64 maxReplacements, U64 budget,
                    const Deadline& deadline = {}, U64 stepsPerReplacement = 0);
Walk walkIterationStep(std::string_view subject, std::string_view pattern, std::size_t position, U64 budget,
                       const Deadline& deadline = {});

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

/// A call fits at once where its bound is within its budget and the time left, else as its walk finds.
Verdict weighFind(std::string_view subject, std::string_view pattern, std::size_t init, U64 budget, TimeLeft& time);
/// `stepsPerReplacement` is what making each replacement costs beside its match.
Verdict weighSubstitution(std::string_view subject, std::string_view pattern, S64 maxReplacements, U64 budget,
                          TimeLeft& time, U64 stepsPerReplacement = 0);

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
                       IterationBound& kept);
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
