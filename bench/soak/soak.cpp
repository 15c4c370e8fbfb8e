// A long evening on a public server, computed as fast as possible: every shipped level in rotation, 32 robots, and
// players who come and go over a bad link, while the 32-bit millisecond clock wraps.
// It fails on a script error, on a level that does not change, and on memory that keeps growing.

#include "support/core/installation.h"
#include "support/game/robot_match.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/rules/level_source.h"

#include <malloc.h>

#include <cstdio>
#include <random>

namespace Vorn::Test {
namespace {

// Runs a server with robots and simulated players in rounds of one simulated second. Each round
// first looks after the level and the robots, then gives each player new controls and perhaps a
// join or a leave, then runs 50 ticks and searches the log. A change of level name starts a new
// level, and the return of the first level's name closes a rotation, whose heap peak is kept for
// the comparison at the end.
constexpr U32 MsPerMinute = 60 * 1000;
constexpr U32 TickMs = 20;
constexpr U32 RoundMs = 1000;  // how often players and robots are looked after
constexpr U32 MaxLevelMs = 2 * MsPerMinute;

constexpr S32 RobotCount = 32;
constexpr S32 PlayerCount = 5;
constexpr F32 PacketLoss = 0.1f;
constexpr U32 LagMs = 200;
constexpr F64 LeavingChance = 0.02;
constexpr F64 JoiningChance = 0.2;

// The last rotation may peak at most a tenth above the second. If the second peaked at 300 MB, a
// last peak of 331 MB fails. Nothing is compared until three rotations are finished.
constexpr F64 AllowedGrowth = 1.1;

F64 heapMegabytes()
{
    // Blocks that malloc maps on their own are missing from uordblks, so hblkhd is added. Freed
    // memory that the allocator still holds does not count.
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<F64>(heap.uordblks + heap.hblkhd) / (1 << 20);
}

class Soak
{
public:
    // Starts the game's clock half the run before its largest value, so that it wraps midway: 60
    // minutes in for a run of 120.
    explicit Soak(U32 minutes) : mMinutes(minutes), mGame(U32Max - minutes / 2 * MsPerMinute)
    {
        const std::string folder = installedPath("levels");
        mGame.settings().getFolderManager()->levelDir = folder;
        mGame.hostSource(std::make_shared<FolderLevelSource>(getShippedLevelNames(), folder));
        for (S32 i = 0; i < PlayerCount; ++i)
            mPlayers.push_back(&mGame.addClient(formatString("Player%d", i)));
    }

    bool run()
    {
        // Elapsed time is counted from zero apart from the game's clock, so the wrap does not
        // disturb the level and rotation times.
        for (mElapsedMs = 0; mElapsedMs < mMinutes * MsPerMinute; mElapsedMs += RoundMs) {
            followLevel();
            for (HeadlessClient* player : mPlayers)
                steer(*player);
            for (U32 ms = 0; ms < RoundMs; ms += TickMs)
                mGame.tick(TickMs);

            if (mGame.log().contains("Terminating script") || mGame.log().contains("Error firing event"))
                return fail(mGame.log().text());
            // A level is given 2 minutes, and twice that leaves time for the change. The name must
            // differ from the last one to count as a change.
            if (mElapsedMs - mLevelStartMs > 2 * MaxLevelMs)
                return fail("The level never changed: " + mLevelName);
            // Cleared only after the search, so that the next round sees just its own lines and
            // the text does not pile up.
            mGame.log().clear();
        }

        std::printf("%d levels played, %d joins\n", mLevelCount, mJoinCount);
        // The first rotation fills the caches.
        if (mPeaks.size() > 2 && mPeaks.back() > mPeaks[1] * AllowedGrowth)
            return fail("Memory keeps growing");
        return true;
    }

private:
    static bool fail(const std::string& reason)
    {
        std::printf("FAILED: %s\n", reason.c_str());
        return false;
    }

    bool chance(F64 probability) { return std::bernoulli_distribution(probability)(mRandom); }

    void followLevel()
    {
        ServerGame& server = mGame.server();
        if (server.getCurrentLevelFileName() != mLevelName)
            beginLevel();

        for (S32 i = server.getBotCount(); i < RobotCount; ++i)
            server.addBot({}, ClientClass::RobotAddedByPlayer);
        // Sampled once a round, after beginLevel() may have reset the peak, so a new rotation's
        // first sample counts towards that rotation.
        mPeak = std::max(mPeak, heapMegabytes());
    }

    void beginLevel()
    {
        mLevelName = mGame.server().getCurrentLevelFileName();
        mLevelStartMs = mElapsedMs;
        mGame.server().setGameTime(static_cast<F32>(MaxLevelMs) / MsPerMinute);

        // The very first level also bears this name but ends no rotation, hence the count. A
        // rotation that the run cuts short leaves no peak.
        if (mLevelCount++ > 0 && mLevelName == getShippedLevelNames().front()) {
            mPeaks.push_back(std::exchange(mPeak, 0));
            std::printf("Rotation %d ended after %u minutes; the heap peaked at %.1f MB\n", mPeaks.size(),
                        mElapsedMs / MsPerMinute, mPeaks.back());
            std::fflush(stdout);
        }
    }

    /// The first player never leaves, so that the server is never suspended.
    void steer(HeadlessClient& player)
    {
        const bool stays = &player == mPlayers.front();
        player.forget();

        if (!player.getConnectionToServer()) {
            if (stays || chance(JoiningChance)) {
                player.joinRemoteGame(mGame.serverAddress(), false);
                mGame.setLink(player, PacketLoss, LagMs);
                // Counts joins as they are asked for, whether or not they succeed.
                ++mJoinCount;
            }
        } else if (!stays && chance(LeavingChance)) {
            // The client itself stays in mPlayers and may rejoin in a later round. At these
            // chances a player stays about 50 seconds and is away about 5.
            player.closeConnectionToGameServer();
        }

        const F32 angle = std::uniform_real_distribution(-FloatPi, FloatPi)(mRandom);
        // Replaces the controls whole, so fire has to be set afterwards.
        player.controls = Move(std::cos(angle), std::sin(angle), angle);
        player.controls.fire = chance(0.5);
        player.undelaySpawn();
    }

    U32 mMinutes;
    GameFixture mGame;
    Vector<HeadlessClient*> mPlayers;
    // Keeps its default seed, so every run draws the same sequence.
    std::mt19937 mRandom;

    U32 mElapsedMs = 0;
    U32 mLevelStartMs = 0;
    std::string mLevelName;
    S32 mLevelCount = 0;
    S32 mJoinCount = 0;
    F64 mPeak = 0;
    Vector<F64> mPeaks;  ///< One for each finished rotation.
};

}  // namespace
}  // namespace Vorn::Test

int main(int argc, char** argv)
{
    constexpr Vorn::U32 DefaultMinutes = 120;
    return Vorn::Test::Soak(argc > 1 ? Vorn::stringToU32(argv[1]) : DefaultMinutes).run() ? 0 : 1;
}
