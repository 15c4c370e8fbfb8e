#pragma once

// What the program's own heap grows by while a piece of work runs, so that the memory that a script causes the game
// to hold can count against that script's limit. Every `new` and `delete` of the program passes through here; outside
// a tally they cost one test of a flag.

#include <cstddef>

namespace Vorn {

/// Counts, for as long as it lives, the bytes that `new` hands out on this thread less those that `delete` takes
/// back. Tallies nest: an inner one's bytes are also the outer one's.
class HeapTally
{
public:
    HeapTally();
    ~HeapTally();

    HeapTally(const HeapTally&) = delete;
    HeapTally& operator=(const HeapTally&) = delete;

    /// The growth so far, which is negative when more was freed than made.
    std::ptrdiff_t getGrowth() const;

    /// The blocks that `new` has handed out so far, whether or not they have been freed since.
    std::size_t getBlocksMade() const;

    /// Ends the counting of tallies whose ends were jumped over, as the interpreter's errors jump over C++ frames.
    /// Only for where no tally is meant to be running.
    static void stopAll();

private:
    bool mWasCounting;
    std::ptrdiff_t mStart;
    std::size_t mBlocksAtStart;
};

}  // namespace Vorn
