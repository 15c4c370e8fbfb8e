// GameType: its names, its life in a game, its tick and the flags that teams hold.

#include "vorn/game/rules/game_type.h"

#include "qor/rpc/rpc_implement.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/scripting/event_manager.h"
#include "vorn/game/server/game_recorder.h"
#include "vorn/game/server/server_game.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/terrain/wall_rec.h"
#include "vorn/game/world/mountable_item.h"

namespace Vorn {

QOR_IMPLEMENT_CLASS(GameType, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

GameType::GameType(S32 winningScore) : mWinningScore(winningScore)
{
    setNetFlags(Ghostable);
    mZoneGlowTimer.setPeriod(ZoneGlowMs);
}

GameType::~GameType()
{
    // There is no game if addToGame never ran, as when the object is dropped before it joins one.
    if (mGame)
        mGame->setPreviousLevelName(mLevelName);
}

HelpItem GameType::getGameStartInlineHelpItem() const
{
    return isTeamGame() ? HelpItem::TeamQuarkmatchStart : HelpItem::QuarkmatchStart;
}

// False until addToGame has set the game, and false for a level with a single team.
bool GameType::isTeamGame() const
{
    return mGame && mGame->getTeamCount() > 1;
}

const char* GameType::getGameTypeName(GameTypeId id)
{
    return getGameTypeInfo(id).name;
}

Vector<std::string> GameType::getGameTypeNames()
{
    Vector<std::string> names;
    for (const GameTypeInfo& info : getGameTypeCatalog())
        names.push_back(info.name);
    return names;
}

// Takes the display name and needs an exact match. An unknown name is a programming error here,
// whereas validateGameType falls back to a default.
const char* GameType::getGameTypeClassName(const std::string& gameTypeName)
{
    for (const GameTypeInfo& info : getGameTypeCatalog()) {
        if (gameTypeName == info.name)
            return info.className;
    }
    QOR_FAIL("Could not find gameTypeName!");
}

// Never gives null: the result is a class name from the catalog in its proper case, and Quarkmatch
// for a name that is not there.
const char* GameType::validateGameType(const char* name)
{
    // What old levels call the Nexus game
    if (stringsEqualNoCase(name, "HuntersGameType"))
        return getGameTypeInfo(GameTypeId::Nexus).className;

    for (const GameTypeInfo& info : getGameTypeCatalog()) {
        if (stringsEqualNoCase(name, info.className))
            return info.className;
    }
    return getGameTypeInfo(GameTypeId::Quarkmatch).className;
}

// Used on both sides: the level loader calls it on a new game type, and onGhostAdd calls it on a
// client. What needs mGame works only after this.
void GameType::addToGame(Game* game, GridDatabase*)
{
    mGame = game;
    game->setGameType(this);
}

// Takes a snapshot of what the level holds; zones, flags or spawns added later do not change these
// answers.
void GameType::onLevelLoaded()
{
    QOR_ASSERT(mGame->isServer(), "Wrong game here!");

    const GridDatabase& database = *mGame->getGameObjDatabase();
    mLevelHasLoadoutZone = database.hasObjectOfType(LoadoutZoneTypeNumber);
    mLevelHasFlags = database.hasObjectOfType(FlagTypeNumber);
    mLevelHasFlagSpawns = database.hasObjectOfType(FlagSpawnTypeNumber);
    mLevelLoaded = true;
}

void GameType::idle(IdleCallPath path, U32 timeDelta)
{
    // The clock stops at its greatest value and does not wrap round to a small one. With 5 ms left
    // below the maximum, a tick of 20 adds only 5.
    mElapsedGameTime += std::min(timeDelta, U32Max - mElapsedGameTime);

    // The server runs the game; a client only moves the glow of the zones. No other path may get
    // here.
    if (path == IdleCallPath::ServerMainLoop)
        idleServer(timeDelta);
    else if (path == IdleCallPath::ClientOtherObject)
        mZoneGlowTimer.update(timeDelta);
    else
        QOR_FAIL("Unexpected path!");
}

void GameType::idleServer(U32 timeDelta)
{
    updateItemsOfInterest();

    // Asked once per tick and kept, because idlePlayer needs the same answer for every client
    // after the timer has been reset.
    const bool scoreboardIsDue = mScoreboardTimer.update(timeDelta);
    if (scoreboardIsDue) {
        mScoreboardTimer.reset();
        if (GameConnection* recorder = getRecorder())
            updateClientScoreboard(recorder);
    }

    // By index, because a spawn runs scripts, which may add robots.
    for (S32 i = 0; i < mGame->getClientCount(); ++i) {
        // Holds the record through this pass, even if a spawn script takes the client off the
        // list.
        const RefPtr<ClientInfo> clientInfo = mGame->getClientInfo(i);
        if (clientInfo->getRespawnTimer().update(timeDelta))
            spawnShip(clientInfo);
        // A client without a connection still respawns, but has no ping, scoreboard or idle time
        // to look after.
        if (GameConnection* connection = clientInfo->getConnection())
            idlePlayer(*clientInfo, *connection, timeDelta, scoreboardIsDue);
    }

    if (mClockSyncTimer.update(timeDelta)) {
        markTimeForUpdate();
        mClockSyncTimer.reset();
    }
    sendWaitingClocks();

    EventManager::get()->update();

    // idle has already added this tick to the elapsed time, so the game ends in the tick that
    // reaches the total.
    if (!isTimeUnlimited() && mTotalGameTime <= mElapsedGameTime)
        endGame();
}

void GameType::idlePlayer(ClientInfo& player, GameConnection& connection, U32 timeDelta, bool scoreboardIsDue)
{
    if (scoreboardIsDue && connection.isEstablished()) {
        const U32 roundTrip = saturatingCast<U32>(connection.getRoundTripTime());
        // The ping is at most MaxPing, which also stands for a lost contact. The cast above limits
        // a round trip too large for 32 bits and does not let it wrap to a small number.
        player.setPing(connection.isContactLost() ? MaxPing : std::min(roundTrip, MaxPing));
    }
    // Once the game is over, everybody gets the scoreboard, whether they asked for it or not.
    if (scoreboardIsDue && (mGameOver || connection.wantsScoreboardUpdates()))
        updateClientScoreboard(&connection);

    // The switch timer runs only while the setting allows team changes, as the first test cuts off
    // the second.
    if (mGame->getSettings()->getIniSettings()->allowTeamChanging && connection.getSwitchTimer().update(timeDelta))
        tellCanSwitchTeams(connection, true);

    connection.addIdleTime(timeDelta);
}

GameConnection* GameType::getRecorder() const
{
    GameRecorderServer* recorder = mGame->server().getGameRecorder();
    // Null also for a recorder that cannot send yet, so callers need just the one test.
    return recorder && recorder->canSendRpc() ? recorder : nullptr;
}

// Valid only while a remote call is being handled; outside of one there is no source connection.
GameConnection& GameType::getCallerConnection()
{
    QOR_ASSERT(getRPCSourceConnection(), "No call is being handled");
    return static_cast<GameConnection&>(*getRPCSourceConnection());
}

ClientInfo& GameType::getCaller()
{
    return *getCallerConnection().getClientInfo();
}

bool GameType::onGhostAdd(GhostConnection* connection)
{
    GameClient* game = static_cast<GameConnection*>(connection)->getClientGame();
    QOR_ASSERT(game, "Should only be client here!");

    // Must come before the help item, whose choice depends on isTeamGame, and that is false as
    // long as mGame is not set.
    addToGame(game, game->getGameObjDatabase());
    game->addInlineHelpItem(getGameStartInlineHelpItem());
    return true;
}

void GameType::onGhostRemove()
{
    // A ghost whose first update was cut short never joined a game.
    if (mGame)
        mGame->client().quitEngineerHelper();
}

F32 GameType::getUpdatePriority(GhostConnection*, U32, S32)
{
    // The highest priority there is, so no other object can outrank the game type in an update.
    return F32Max;
}

// The clock is all that is sent, whatever the mask says, and the 0 returned leaves nothing for
// later. unpackUpdate must read exactly what is written here.
U32 GameType::packUpdate(GhostConnection*, U32, BitStream* stream)
{
    stream->writeU32(mElapsedGameTime);
    return 0;
}

void GameType::unpackUpdate(GhostConnection*, BitStream* stream)
{
    stream->readU32(&mElapsedGameTime);
}

S32 GameType::getFlagCount() const
{
    return mGame->getGameObjDatabase()->getObjectCount(FlagTypeNumber);
}

void GameType::itemDropped(Ship*, MountableItem* item, DismountMode)
{
    QOR_ASSERT(mGame->isServer(), "Should not run on client!");

    // Only a flag can change which teams hold flags, so other items need no new count.
    if (item->getObjectTypeNumber() == FlagTypeNumber)
        updateWhichTeamsHaveFlags();
}

bool GameType::isCarryingItems(const Ship* ship) const
{
    return ship->getMountedItemCount() > 0;
}

bool GameType::doTeamHasFlag(S32 team) const
{
    return mGame->getTeamHasFlag(team);
}

// Starts from an empty list and looks at every flag, so a team that has lost its flag drops out by
// itself. A flag counts for the team of whoever carries it, not for its own.
void GameType::updateWhichTeamsHaveFlags()
{
    mGame->clearTeamHasFlagList();
    for (const DatabaseObject* object : *mGame->getGameObjDatabase()->findObjects_fast(FlagTypeNumber)) {
        const auto* flag = static_cast<const MountableItem*>(object);
        if (flag->isMounted() && flag->getMount())
            mGame->setTeamHasFlag(flag->getMount()->getTeam(), true);
    }

    // One bit for each team, lowest first: if teams 0 and 2 hold flags, the mask is 1 + 4 = 5. Its
    // 16 bits have room for team indexes 0 to 15.
    U16 teamMask = 0;
    for (S32 team = 0; team < mGame->getTeamCount(); ++team)
        teamMask |= mGame->getTeamHasFlag(team) << team;
    s2cSendFlagPossessionStatus(teamMask);
}

// Unpacks the mask where the call arrives. The shift is done before the `&`, so a mask of 5 gives
// true for team 0, false for team 1 and true for team 2. Every team is written, so no old value
// survives.
QOR_IMPLEMENT_RPC(GameType, s2cSendFlagPossessionStatus, (U16 teamMask), (teamMask), GuaranteedOrdered, RPCToGhost)
{
    for (S32 team = 0; team < mGame->getTeamCount(); ++team)
        mGame->setTeamHasFlag(team, teamMask >> team & 1);
}

}  // namespace Vorn
