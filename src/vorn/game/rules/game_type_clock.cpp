// GameType: the game clock. Both sides run it by themselves; the server corrects the clients now and then.

#include "qor/rpc/rpc_implement.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/game/protocol/message_color.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/server/server_game.h"

namespace Vorn {
namespace {

constexpr U32 ElapsedTimeMask = 0x1;

// The sum is made in 64 bits, so it can neither wrap nor go below zero unnoticed: 1000 and -5000
// give 0, and a sum past U32Max gives U32Max.
U32 addSaturating(U32 time, S64 more)
{
    return static_cast<U32>(std::clamp<S64>(time + more, 0, U32Max));
}

}  // namespace

U32 GameType::getRemainingGameTimeInMs() const
{
    // The comparison keeps the unsigned difference from wrapping. The result is 0 both for a game
    // that has run out and for an unlimited one, whose total is 0.
    return mTotalGameTime > mElapsedGameTime ? mTotalGameTime - mElapsedGameTime : 0;
}

void GameType::setTimeRemaining(U32 ms, bool unlimited)
{
    // The total counts from the start of the game: with 60000 ms elapsed and 120000 ms to go it
    // becomes 180000. Clients are not told here; that takes broadcastGameTime.
    mTotalGameTime = unlimited ? 0 : addSaturating(mElapsedGameTime, ms);
}

void GameType::extendGameTime(S32 ms)
{
    setTimeRemaining(addSaturating(getRemainingGameTimeInMs(), ms), false);
}

void GameType::setGameTime(U32 totalMs)
{
    // A GameType without a game passes too.
    QOR_ASSERT(!mGame || !mGame->isServer(), "This should only run on the client!");
    mTotalGameTime = totalMs;
}

void GameType::broadcastGameTime()
{
    // The lambda reads mTotalGameTime when it is called, so a clock built later carries the total
    // of that moment.
    mClockFlows.change(*this, [this] { return s2cSetNewTimeRemaining_construct(mTotalGameTime); });
}

void GameType::sendClockTo(GhostConnection& connection)
{
    mClockFlows.start(connection, s2cSetNewTimeRemaining_construct(mTotalGameTime));
}

void GameType::sendWaitingClocks()
{
    if (mClockFlows.hasWork())
        mClockFlows.send(*this, [this] { return s2cSetNewTimeRemaining_construct(mTotalGameTime); });
}

void GameType::markTimeForUpdate()
{
    setMaskBits(ElapsedTimeMask);
}

void GameType::changeGameTime(U32 ms, bool addToRemaining)
{
    ClientInfo& caller = getCaller();
    if (!caller.isLevelChanger() || mGameOver)
        return;

    const VoteType vote = addToRemaining ? VoteType::AddTime : VoteType::SetTime;
    // If voteStart returns true, nothing changes for now.
    if (needsVote(caller) && mGame->server().voteStart(&caller, vote, saturatingCast<S32>(ms)))
        return;

    // Setting 0 means unlimited. Adding to an unlimited game changes nothing, so it returns
    // without a broadcast.
    if (!addToRemaining)
        setTimeRemaining(ms, ms == 0);
    else if (!isTimeUnlimited())
        setTimeRemaining(addSaturating(getRemainingGameTimeInMs(), ms), false);
    else
        return;

    broadcastGameTime();
    broadcastMessage(MessagePaleGreen, NoSound, "%e0 has changed the game time", {caller.getName()});
}

QOR_IMPLEMENT_RPC(GameType, c2sAddTime, (U32 ms), (ms), GuaranteedOrdered, RPCToGhostParent)
{
    changeGameTime(ms, true);
}

QOR_IMPLEMENT_RPC(GameType, c2sSetTime, (U32 remainingMs), (remainingMs), GuaranteedOrdered, RPCToGhostParent)
{
    changeGameTime(remainingMs, false);
}

QOR_IMPLEMENT_RPC(GameType, s2cSetNewTimeRemaining, (U32 totalMs), (totalMs), GuaranteedOrdered, RPCToGhost)
{
    setGameTime(totalMs);
}

}  // namespace Vorn
