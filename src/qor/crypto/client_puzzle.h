#pragma once

// Proof of work: a client must spend computing time before a listener spends memory on it.

#include "qor/base/data_chunker.h"
#include "qor/crypto/nonce.h"

#include <span>

namespace Qor {

enum class PuzzleResult
{
    PuzzleSolved,
    PuzzleWrongSolution,
    PuzzleStaleServerNonce,
    PuzzleClientNonceUsed,
    PuzzleWrongDifficulty,
};

/// Client nonces already spent on one server nonce, so that a solved puzzle buys one connection.
class NonceTable
{
public:
    NonceTable() { reset(); }

    /// Forgets every nonce.
    void reset();

    /// Adds the nonce; false when it was there already.
    bool checkAdd(const Nonce& nonce);

private:
    struct Entry;

    DataChunker mChunker;
    std::span<Entry*> mBuckets;
};

/// Sets and checks the puzzles of one listener, and solves them for a client.
class ClientPuzzleManager
{
public:
    static constexpr U32 InitialDifficulty = 17;
    static constexpr U32 NonceLifetimeMs = 30000;
    static constexpr U32 SolveBatchSize = 50000;

    ClientPuzzleManager();

    /// Replaces the server nonce when it is due. The one before stays acceptable for another lifetime.
    void tick(U32 currentTime);

    Nonce getCurrentNonce() const { return mCurrentNonce; }

    /// The number of zero bits that the digest of a solution starts with.
    U32 getCurrentDifficulty() const { return mCurrentDifficulty; }

    /// Checks a connect request and, when it passes, counts its client nonce as used.
    PuzzleResult checkSolution(U32 solution, const Nonce& clientNonce, const Nonce& serverNonce, U32 difficulty,
                               U32 clientIdentity);

    /// The digest test alone.
    static bool checkOneSolution(U32 solution, const Nonce& clientNonce, const Nonce& serverNonce, U32 difficulty,
                                 U32 clientIdentity);

    /// Searches from `solution` on for about 30 ms. Leaves there the solution (true) or the next candidate (false).
    static bool solvePuzzle(U32& solution, const Nonce& clientNonce, const Nonce& serverNonce, U32 difficulty,
                            U32 clientIdentity);

private:
    U32 mCurrentDifficulty = InitialDifficulty;
    U32 mLastUpdateTime = 0;
    Nonce mCurrentNonce;
    Nonce mLastNonce;
    NonceTable mCurrentTable;
    NonceTable mLastTable;
};

}  // namespace Qor
