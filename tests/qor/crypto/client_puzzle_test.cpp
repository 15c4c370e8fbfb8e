/*
 * Tests the search for a puzzle solution, its check against a difficulty in leading zero bits, and
 * the manager that accepts each client nonce once per solution. Server nonces change as tick is
 * given later times, and the one before the current is still recognised.
 */
#include "qor/crypto/client_puzzle.h"

#include <gtest/gtest.h>

namespace Qor {
namespace {

using enum PuzzleResult;

constexpr U32 Identity = 0x01020304;
const Nonce ClientNonce(Vector<U8>{1, 2, 3, 4, 5, 6, 7, 8});
const Nonce ServerNonce(Vector<U8>{0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18});

/// The digest of this solution starts with exactly 19 zero bits, and no smaller one reaches 17.
constexpr U32 KnownSolution = 620850;

U32 solve(const Nonce& serverNonce, U32 solution = 0)
{
    // A false result means the batch ran out; solution has then advanced, so the next call resumes
    // from there.
    while (!ClientPuzzleManager::solvePuzzle(solution, ClientNonce, serverNonce, 17, Identity))
        continue;
    return solution;
}

TEST(ClientPuzzle, KnownSolution)
{
    // Starting 120000 lower also shows that the search skips no valid candidate and stops at none
    // too early.
    EXPECT_EQ(solve(ServerNonce, KnownSolution - 120000), KnownSolution);

    const std::pair<U32, bool> acceptedByDifficulty[] = {{0, true}, {19, true}, {20, false}, {U32Max, false}};
    for (const auto& [difficulty, isAccepted] : acceptedByDifficulty)
        EXPECT_EQ(ClientPuzzleManager::checkOneSolution(KnownSolution, ClientNonce, ServerNonce, difficulty, Identity),
                  isAccepted);
}

TEST(ClientPuzzle, HopelessSearchYieldsAfterWholeBatches)
{
    U32 candidate = 5;

    EXPECT_FALSE(ClientPuzzleManager::solvePuzzle(candidate, ClientNonce, ServerNonce, 200, Identity));

    EXPECT_GT(candidate, 5u);
    // Whole batches keep the remainder: from 5, the candidate has moved by a multiple of
    // SolveBatchSize.
    EXPECT_EQ(candidate % ClientPuzzleManager::SolveBatchSize, 5u);
}

TEST(ClientPuzzle, SolutionBuysOneConnectionWhileItsServerNonceLasts)
{
    ClientPuzzleManager manager;
    const Nonce serverNonce = manager.getCurrentNonce();
    // Starting at 1 keeps solution - 1 below from wrapping around.
    const U32 solution = solve(serverNonce, 1);
    const auto check = [&](U32 candidate, U32 difficulty = 17) {
        return manager.checkSolution(candidate, ClientNonce, serverNonce, difficulty, Identity);
    };

    EXPECT_EQ(check(solution, 16), PuzzleWrongDifficulty);
    EXPECT_EQ(check(solution - 1), PuzzleWrongSolution);
    // Still accepted after two refusals, so a failed check must not use up the client nonce.
    EXPECT_EQ(check(solution), PuzzleSolved);
    EXPECT_EQ(check(solution), PuzzleClientNonceUsed);

    manager.tick(30000);
    EXPECT_EQ(manager.getCurrentNonce(), serverNonce);
    // At 30000 the nonce stays and at 30001 it changes. The old one is refused here only because
    // its client nonce was used; after the next change, at 60002, it is stale.
    manager.tick(30001);
    EXPECT_NE(manager.getCurrentNonce(), serverNonce);
    EXPECT_EQ(check(solution), PuzzleClientNonceUsed);

    manager.tick(60002);
    EXPECT_EQ(check(solution), PuzzleStaleServerNonce);
}

TEST(NonceTable, RemembersEveryNonceUntilReset)
{
    std::vector<Nonce> nonces(3000);
    NonceTable table;
    for (Nonce& nonce : nonces) {
        nonce.getRandom();
        ASSERT_TRUE(table.checkAdd(nonce));
    }
    for (const Nonce& nonce : nonces)
        ASSERT_FALSE(table.checkAdd(nonce));

    table.reset();
    EXPECT_TRUE(table.checkAdd(nonces.front()));
}

}  // namespace
}  // namespace Qor
