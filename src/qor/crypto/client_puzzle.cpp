/*
 * Solves and checks proof-of-work puzzles: the solver looks for a number that, hashed with both
 * nonces and the client's identity, gives a SHA-256 digest with enough leading zero bits.
 * ClientPuzzleManager keeps the current and the previous server nonce, each with a table of the
 * client nonces already spent on it. tick() moves nonce and table on together, and checkSolution()
 * records a client nonce only after its solution has passed. Solver and checker share Puzzle, so
 * both hash the same layout.
 */
#include "qor/crypto/client_puzzle.h"

#include "qor/base/bits.h"
#include "qor/base/platform.h"
#include "qor/crypto/random.h"
#include "qor/crypto/sha256.h"

#include <algorithm>

namespace Qor {

namespace {

/// The bucket count is drawn anew for every table, so that a client cannot aim its nonces at one chain.
constexpr S32 MinHalfBucketCount = 127;
constexpr S32 MaxHalfBucketCount = 387;

constexpr U32 SolveSliceMs = 30;

U32 countLeadingZeroBits(const Sha256Digest& digest)
{
    U32 count = 0;
    for (const U8 byte : digest) {
        // Bytes 00 00 1F count 8 + 8 + 3 = 19, and the first byte that is not zero ends the run.
        count += std::countl_zero(byte);
        if (byte != 0)
            break;
    }
    return count;
}

/// The hashed message, laid out once so that each try changes only the solution.
class Puzzle
{
public:
    Puzzle(const Nonce& clientNonce, const Nonce& serverNonce, U32 difficulty, U32 clientIdentity)
        : mDifficulty(difficulty)
    {
        storeBigEndianU32(clientIdentity, &mMessage[IdentityOffset]);
        std::ranges::copy(clientNonce.data, &mMessage[ClientNonceOffset]);
        std::ranges::copy(serverNonce.data, &mMessage[ServerNonceOffset]);
    }

    bool isSolvedBy(U32 solution)
    {
        storeBigEndianU32(solution, mMessage.data());
        return countLeadingZeroBits(computeSha256({mMessage})) >= mDifficulty;
    }

private:
    static constexpr U32 IdentityOffset = sizeof(U32);
    static constexpr U32 ClientNonceOffset = IdentityOffset + sizeof(U32);
    static constexpr U32 ServerNonceOffset = ClientNonceOffset + Nonce::Size;

    std::array<U8, ServerNonceOffset + Nonce::Size> mMessage{};
    U32 mDifficulty;
};

}  // namespace

struct NonceTable::Entry
{
    U64 nonce;
    Entry* next;
};

void NonceTable::reset()
{
    // Frees the old buckets and entries together, so the bucket array must be allocated again
    // before the next lookup.
    mChunker.freeBlocks();

    // The count is odd whatever is drawn: 127 gives 255 buckets and 387 gives 775.
    const U32 bucketCount = 2 * Random::readI(MinHalfBucketCount, MaxHalfBucketCount) + 1;
    mBuckets = {static_cast<Entry**>(mChunker.alloc(bucketCount * sizeof(Entry*))), bucketCount};
    std::ranges::uninitialized_fill(mBuckets, nullptr);
}

bool NonceTable::checkAdd(const Nonce& nonce)
{
    const U64 value = U64(loadBigEndianU32(&nonce.data[0])) << 32 | loadBigEndianU32(&nonce.data[sizeof(U32)]);
    Entry*& bucket = mBuckets[value % mBuckets.size()];
    for (const Entry* entry = bucket; entry; entry = entry->next)
        if (entry->nonce == value)
            return false;

    bucket = new (mChunker.alloc(sizeof(Entry))) Entry{value, bucket};
    return true;
}

ClientPuzzleManager::ClientPuzzleManager()
{
    mCurrentNonce.getRandom();
    mLastNonce.getRandom();
}

void ClientPuzzleManager::tick(U32 currentTime)
{
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFFB to 5 is 10.
    if (currentTime - mLastUpdateTime <= NonceLifetimeMs)
        return;

    mLastUpdateTime = currentTime;
    mLastNonce = mCurrentNonce;
    mCurrentNonce.getRandom();
    // The table of the retiring nonce moves along with it, and the older one is emptied for reuse.
    // Without the swap, a solution to the previous nonce could be used twice.
    std::swap(mCurrentTable, mLastTable);
    mCurrentTable.reset();
}

PuzzleResult ClientPuzzleManager::checkSolution(U32 solution, const Nonce& clientNonce, const Nonce& serverNonce,
                                                U32 difficulty, U32 clientIdentity)
{
    if (difficulty != mCurrentDifficulty)
        return PuzzleResult::PuzzleWrongDifficulty;
    if (serverNonce != mCurrentNonce && serverNonce != mLastNonce)
        return PuzzleResult::PuzzleStaleServerNonce;
    if (!checkOneSolution(solution, clientNonce, serverNonce, difficulty, clientIdentity))
        return PuzzleResult::PuzzleWrongSolution;

    // Wrong solutions have returned above, so they take no room in a table.
    NonceTable& usedNonces = serverNonce == mCurrentNonce ? mCurrentTable : mLastTable;
    return usedNonces.checkAdd(clientNonce) ? PuzzleResult::PuzzleSolved : PuzzleResult::PuzzleClientNonceUsed;
}

bool ClientPuzzleManager::checkOneSolution(U32 solution, const Nonce& clientNonce, const Nonce& serverNonce,
                                           U32 difficulty, U32 clientIdentity)
{
    return Puzzle(clientNonce, serverNonce, difficulty, clientIdentity).isSolvedBy(solution);
}

bool ClientPuzzleManager::solvePuzzle(U32& solution, const Nonce& clientNonce, const Nonce& serverNonce, U32 difficulty,
                                      U32 clientIdentity)
{
    Puzzle puzzle(clientNonce, serverNonce, difficulty, clientIdentity);
    const U32 startTime = getRealMilliseconds();
    do {
        // The clock is read only between batches, so at least one batch runs. On failure, solution
        // holds the next untried number, and passing it back in continues the search.
        for (U32 tries = 0; tries < SolveBatchSize; ++tries, ++solution)
            if (puzzle.isSolvedBy(solution))
                return true;
    } while (getRealMilliseconds() - startTime <= SolveSliceMs);
    return false;
}

}  // namespace Qor
