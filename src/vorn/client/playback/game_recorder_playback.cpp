/*
 * Plays recorded packets into the client as if a server had sent them. `advancePlayback` idles the
 * objects, then alternates between passing time and reading records until the target time is
 * reached, and `seekTo` is built from such advances, after a `restart` when it goes back. The
 * played time and the game type's clock move together until the last record. After every advance
 * `updateSpectator` ties the view to the ship of the followed player, whose ship may have changed
 * or gone.
 */
#include "vorn/client/playback/game_recorder_playback.h"

#include "qor/base/log.h"
#include "qor/stream/bit_stream.h"
#include "vorn/client/session/client_game.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/world/grid_database.h"
#include "vorn/media/audio/sound_system.h"
#include "vorn/media/effects/fx_manager.h"

namespace Vorn {
namespace {

/// A seek plays its last stretch frame by frame, unseen. The explosions of the time skipped are then over, ships have
/// finished warping in, and shots are where they belong.
constexpr U32 RunUpMs = 3000;
constexpr U32 RunUpFrameMs = 30;

}  // namespace

void GameRecorderPlayback::connectGameTo(ClientGame* game, Recording recording)
{
    if (game->getConnectionToServer())
        game->closeConnectionToGameServer();

    game->useOwnTeamManager();
    game->getLocalClientInfo()->setRole(ClientRole::Player);
    game->setGameSuspended(true);

    const RefPtr<GameRecorderPlayback> playback = new GameRecorderPlayback(game, std::move(recording));
    playback->mSelf = playback;
    game->setConnectionToServer(playback);
}

GameRecorderPlayback::GameRecorderPlayback(ClientGame* game, Recording recording)
    : GameConnection(game), mGame(game), mRecording(std::move(recording))
{
    // What a handshake would have settled. The class counts are the recording's, which keeps older files playable.
    const RecordingHeader& header = mRecording.getHeader();
    getConnectionParameters().mIsInitiator = true;
    getConnectionParameters().mDebugSizeMarkers = false;
    setEventClassCount(header.eventClassCount);
    setGhostClassCount(header.ghostClassCount);
    mFullShipUpdates = header.fullShipUpdates;

    setGhostFrom(false);
    setGhostTo(true);
    setIsConnectionToServer();
    setConnectionState(Qor::NetConnectionState::Connected);
}

void GameRecorderPlayback::onConnectTerminated(TerminationReason reason, const char* text)
{
    GameConnection::onConnectTerminated(reason, text);
    // This may release the last reference and delete the object, so it must stay the final
    // statement.
    mSelf = nullptr;
}

void GameRecorderPlayback::advancePlayback(U32 timeDelta)
{
    // Past the last record nothing moves any more, but the game's clock runs on as it did on the server.
    if (isAtEnd()) {
        idleGameType(timeDelta);
        updateSpectator();
        return;
    }

    idleObjects(timeDelta);

    // Summed in 64 bits, so that a late time plus a large step does not wrap.
    const U64 targetTime = static_cast<U64>(mPlayedTime) + timeDelta;
    // With 1000 ms played and a step of 50, a record at 1020 is played after 20 ms and the other
    // 30 pass afterwards. One at exactly 1050 waits for the next call.
    while (!isAtEnd() && mRecording.getRecords()[mNextRecord].time < targetTime)
        playNextRecord();
    // Once the last record has been played, the played time stays at that record's time and the
    // rest of the step is dropped.
    if (!isAtEnd())
        passTime(static_cast<U32>(targetTime - mPlayedTime));

    updateSpectator();
}

void GameRecorderPlayback::playNextRecord()
{
    const Recording::Record& record = mRecording.getRecords()[mNextRecord++];
    // The clock reaches the record's time before its packet is read. This relies on records in
    // ascending order, as an earlier time would wrap the unsigned difference.
    passTime(record.time - mPlayedTime);

    BitStream packet(mRecording.getPayload(record).data(), record.size);
    if (const std::optional<std::string> error = readRecordedPacket(&packet)) {
        Qor::logMessage(Qor::LogError, "The recording is damaged at %u ms: %s", record.time, error->c_str());
        // Jumping behind the last record makes `isAtEnd` true, which ends the loops in
        // `advancePlayback` and `seekTo`.
        mNextRecord = mRecording.getRecords().size();
    }
}

void GameRecorderPlayback::passTime(U32 ms)
{
    mPlayedTime += ms;
    idleGameType(ms);
}

void GameRecorderPlayback::idleGameType(U32 ms)
{
    if (mGame->getGameType())
        mGame->getGameType()->idle(IdleCallPath::ClientOtherObject, ms);
}

void GameRecorderPlayback::idleObjects(U32 timeDelta)
{
    mGame->forEachObjectToIdle([timeDelta](QbObject* object) {
        // However long the step, an object moves for `Move::MaxTime` at most. One big advance
        // therefore does not bring objects to their places, and a seek needs its run-up.
        object->setCurrentMoveTime(std::min(timeDelta, Move::MaxTime));
        object->idle(IdleCallPath::ClientOtherObject);
    });
}

void GameRecorderPlayback::restart()
{
    deleteLocalGhosts();
    resetReceiveState();
    mGame->clearClientList();
    mNextRecord = 0;
    mPlayedTime = 0;
}

void GameRecorderPlayback::seekTo(U32 time)
{
    // Kept as a name, because `restart` clears the client list and the pointer would not outlast
    // it.
    const StringTableEntry followedName = mFollowedPlayer ? mFollowedPlayer->getName() : StringTableEntry();
    if (time < mPlayedTime)
        restart();

    // From 10000 to 60000 ms this skips 47000 in one advance, and the last 3000 follow in 100
    // frames.
    if (const U32 distance = time - mPlayedTime; distance > RunUpMs)
        advancePlayback(distance - RunUpMs);
    // The test for the end is needed: the played time no longer grows there, and a target behind
    // the last record would never be reached.
    while (mPlayedTime < time && !isAtEnd()) {
        const U32 frame = std::min(time - mPlayedTime, RunUpFrameMs);
        mGame->getFxManager().idle(frame);
        advancePlayback(frame);
    }

    // A restart makes the players anew.
    mFollowedPlayer = mGame->findClientInfo(followedName);
    updateSpectator();

    // Nothing is to glide to its new place.
    for (DatabaseObject* object : *mGame->getGameObjDatabase()->findObjects_fast())
        if (auto* moving = dynamic_cast<MoveObject*>(object))
            moving->copyMoveState(ActualState, RenderState);
}

void GameRecorderPlayback::changeSpectate(S32 step)
{
    const S32 count = mGame->getClientCount();
    if (count == 0)
        return;

    const S32 current = mFollowedPlayer ? std::max(mGame->findClientIndex(mFollowedPlayer->getName()), 0) : 0;
    // Adding `count` keeps the index from going negative: with 3 players, -1 from index 0 gives 2.
    mFollowedPlayer = mGame->getClientInfo((current + step + count) % count);
    updateSpectator();
}

void GameRecorderPlayback::updateSpectator()
{
    if (!mFollowedPlayer && mGame->getClientCount() > 0)
        mFollowedPlayer = mGame->getClientInfo(0);
    if (!mFollowedPlayer)
        return;

    Ship* ship = mFollowedPlayer->getShip();
    // Without a ship this clears the control object, so that the view does not hold on to an old
    // one.
    setControlObject(ship);
    if (ship) {
        mGame->newLoadoutHasArrived(ship->getLoadout());
        SoundSystem::setListenerParams(ship->getPos(), ship->getVel());
    }
}

void GameRecorderPlayback::addPendingMove(const Move& move)
{
    // Only the change from nothing held to something held counts, so a held trigger moves on by
    // one player. All triggers must be released before the next step.
    const bool held = move.fire || move.isAnyModActive();
    if (held && !mTriggerHeld)
        changeSpectate(move.fire ? 1 : -1);
    mTriggerHeld = held;
}

}  // namespace Vorn
