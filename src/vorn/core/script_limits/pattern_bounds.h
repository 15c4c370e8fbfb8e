#pragma once

// Bounds of the steps that the walk of a call may take, worked out without walking it: from the pattern's items and the
// text's length alone, or from one pass over the text as well. A bound is never below what the walk takes, so a call
// within its bound and its budget may go to the library unwalked; what no bound settles is left to the walk.

#include "vorn/core/base/types.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

namespace Vorn::PatternCost {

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
struct ScanShape;

class ReadPattern
{
public:
    /// The text must outlive the read.
    explicit ReadPattern(std::string_view pattern);

    /// The repetitions and captures, each of which the matcher recurses for, counting those that are written escaped.
    std::size_t getRecursions() const { return mRecursions; }
    bool searchesPlainly() const { return mSearchesPlainly; }
    bool isAnchored() const { return mIsAnchored; }
    /// Whether the library may stop at an error of the pattern as it matches, once it reaches the item in error: a
    /// malformed item, a capture closed that none opened, one capture too many, a back-reference to a capture not yet
    /// closed, or a capture left open at the end. Such a call leaves an iteration where it stood.
    bool mayStopAtAnError() const { return mMayStopAtAnError; }

    /// A bound of the one attempt of an anchored search from `start`, from what the first bytes there hold, where the
    /// attempt cannot read past them; else nothing. A fair anchored pattern reads a few bytes of a text however long.
    std::optional<U64> anchoredAttemptSteps(std::string_view subject, std::size_t start) const;

    U64 worstFindSteps(std::size_t length, std::size_t init) const;
    U64 worstSubstituteSteps(std::size_t length, S64 maxReplacements, U64 stepsPerReplacement) const;
    /// What making each replacement of a replacement text costs beside its match.
    U64 replacementSteps(std::string_view replacement) const;

private:
    static constexpr std::size_t MaxKeptItems = 64;
    /// More than a fair anchored pattern reads, and few enough to measure at each call.
    static constexpr std::size_t FirstBytes = 64;
    static constexpr std::size_t NotKept = ~std::size_t(0);

    U64 worstScan(U64 attempts, U64 length, U64 taken) const;
    /// What one attempt may take over any text of `length` bytes by the runs that its repetitions may take
    /// (`ScanBound`): worked out for the longest length of the same bit width and kept, since a loop over lines asks
    /// for lengths alike, and the bound only grows with the length.
    U64 attemptOverAnyText(U64 length) const;
    /// Adds the kept items, one at a time, to a sum of what they may take.
    template <typename Sum>
    void addKeptItemsTo(Sum& sum) const;

    /// The pattern up to its first zero byte, without its anchor.
    std::string_view mUnanchored;
    bool mIsAnchored = false;
    bool mIsWellFormed = true;
    bool mMayStopAtAnError = false;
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
    /// By the bit width of the length; none is 0, which marks one not yet worked out.
    mutable U64 mAttemptOverAnyText[65] = {};
    /// What a bound from a text needs of the pattern alone, made the first time that one is asked for.
    mutable std::shared_ptr<const ScanShape> mShape;
    /// The first bytes of the text that the bound of an anchored attempt was last measured on, whether they were the
    /// whole rest of it, and that bound: a loop of anchored searches over one long text asks for the same again.
    mutable std::size_t mFirstBytesLength = NotKept;
    mutable bool mFirstBytesAreTheRest = false;
    mutable std::optional<U64> mFirstBytesSteps;
    mutable char mFirstBytes[FirstBytes] = {};
};

/// The read of a pattern, kept among the few read last. A call finds the read of its own pattern only: a read is
/// given again where the address, the length and the bytes of the pattern are all those that it was made of. Good
/// until the next call.
const ReadPattern& readPattern(std::string_view pattern);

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
    /// The same for every text of `length` bytes, whatever it holds: each run is taken as long as the whole text. So a
    /// repetition whose next item cannot take what it takes still tries the rest of the pattern once at the end of its
    /// run only, and an attempt of several such is bounded by the sum of the runs where the walk of the items' own
    /// bounds (`worstFindSteps`) multiplies them.
    ScanBound(std::size_t length, std::string_view pattern);
    /// The same from the shape of a pattern read before, for one attempt: the starts that pass are not counted.
    ScanBound(const ScanShape& shape, std::string_view subject);

    /// The most that `attempts` match attempts, each from a different start, may take together.
    U64 ofAttempts(U64 attempts) const;
    /// The same for a scan that stops at its first match, as a search and a step of an iteration do.
    U64 ofAttemptsToTheFirstMatch(U64 attempts) const;

    /// The most that one attempt may take.
    U64 ofOneAttempt() const { return mPerAttempt; }
    /// The most matches that a substitution of `attempts` attempts may make: a match begins only where the pattern's
    /// first item that must take a character takes the one at its start, if it opens with such an item.
    U64 mostMatches(U64 attempts) const { return std::min({attempts, mPassingStarts, mMostMatches}); }
    /// The most that the attempts of a substitution from `attempts` starts may take together, where one that matches
    /// moves the next past its end.
    U64 ofSubstitution(U64 attempts) const;
    /// How far from its start an attempt may read, at most, or `None`.
    U64 reach() const { return mReach; }

private:
    static constexpr U64 None = ~U64(0);

    void bound(std::string_view pattern, std::size_t length, const std::string_view* subject);
    void evaluate(const ScanShape& shape, std::size_t length, const std::string_view* subject, bool countsStarts);

    U64 mPerAttempt = None;
    /// The most attempts that a scan which stops at its first match can make, for a pattern whose attempts fail only
    /// where no later one can match (such as `(.-)\n`), else `None`.
    U64 mAttemptsToAMatch = None;
    /// What an attempt costs whose first item does not take the character at its start, and how many starts of the
    /// text hold a character that it takes.
    U64 mPerFailingAttempt = None;
    U64 mPassingStarts = None;
    /// The most matches that a substitution may make, where the shape of the pattern bounds them by the runs.
    U64 mMostMatches = None;
    U64 mReach = None;
};

/// The bounds from the long texts that an interpreter holds, kept while their texts live. A pass over a long text
/// costs some 1 to 2 ns a byte, which a search that reads little of it, or an iteration over it, takes as much again
/// as a fifth of the library's own time; and a script searches and iterates over one text again and again, a table it
/// keeps, in call after call. A text is known by where its bytes are, which no other text has while it lives: so the
/// interpreter's allocator tells the kept bounds of every block that it frees or moves (`forgetTextsIn`), and only
/// the texts of such an interpreter are looked up here.
class TextBounds
{
public:
    /// Shorter texts are measured at each call: their pass is short beside the call's own work.
    static constexpr std::size_t ShortestKept = 4096;

    /// The bound of `pattern`, without its anchor, over a text of the interpreter. Good until the next call.
    const ScanBound& of(std::string_view subject, std::string_view pattern);
    /// A block of `size` bytes is freed or moved, and with it any text within it.
    void forgetTextsIn(const void* block, std::size_t size)
    {
        if (size >= ShortestKept)
            forgetKeptIn(static_cast<const char*>(block), size);
    }

private:
    /// Patterns this short are kept with a copy of their text; a fair script's are shorter.
    static constexpr std::size_t LongestKeptPattern = 64;
    static constexpr std::size_t KeptCount = 4;

    struct Kept
    {
        const char* text = nullptr;
        std::size_t length = 0;
        std::size_t patternLength = 0;
        char pattern[LongestKeptPattern] = {};
        ScanBound bound;
    };

    void forgetKeptIn(const char* block, std::size_t size);

    Kept mKept[KeptCount];
    std::size_t mNext = 0;
    ScanBound mUnkept;
};

/// Bounds of the same steps from what the text holds as well (see `ScanBound`), for one pass over the text: within a
/// budget for long texts also where repetitions can backtrack, as long as the runs that they take are short. Where
/// the text is an interpreter's, its kept bounds spare the pass.
U64 textFindSteps(std::string_view subject, std::string_view pattern, std::size_t init, TextBounds* texts = nullptr);
U64 textSubstituteSteps(std::string_view subject, std::string_view pattern, S64 maxReplacements,
                        U64 stepsPerReplacement, TextBounds* texts = nullptr);
U64 textIterationStepSteps(std::size_t length, const ScanBound& bound, std::size_t position);

/// The bytes of text that the bounds from a text have read since the program started: what making them costs.
U64 measuredBytes();

}  // namespace Vorn::PatternCost
