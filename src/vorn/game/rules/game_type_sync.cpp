// GameType: everything about a level that no ghost carries, sent to each client once it has the rules.
// The client echoes the sequence number at the end, and is sent no other object until it has.

#include "qor/base/log.h"
#include "qor/rpc/rpc_implement.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/bots/bot_nav_mesh_zone.h"
#include "vorn/game/items/engineered_item.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/terrain/barrier.h"
#include "vorn/game/terrain/wall_limits.h"
#include "vorn/game/terrain/wall_rec.h"

namespace Vorn {

void GameType::addWall(const WallRec& wall, Game* game)
{
    // Neither could be sent: to a client, a wall without points means that all walls are gone.
    if (wall.coordinates.empty() || wall.coordinates.size() > Qor::MaxVectorCount) {
        logMessage(Qor::LogLevelError, "Ignoring a wall of %d points", wall.coordinates.size() / 2);
        return;
    }

    if (const std::string excess = findCornerExcess(wall); !excess.empty()) {
        refuseWall(excess);
        return;
    }

    WallRec::Barriers barriers = wall.makeBarriers();
    // In play, the walls are measured again only when what the new ones may add could take them past the limit.
    if (mLevelLoaded) {
        WallLimits::PlayCost bound;
        if (mWallLetIn && mWallLetIn->first == wall)
            bound = mWallLetIn->second;
        else if (const std::string excess = findCostExcess(game, barriers, bound); !excess.empty()) {
            refuseWall(excess);
            return;
        }
        mWallCostBound = bound;
    }
    mWallLetIn.reset();

    mWalls.push_back(wall);
    mWallCorners += wall.countCorners();
    WallRec::addBarriers(game, std::move(barriers));
}

std::string GameType::findWallRefusal(const WallRec& wall, Game* game) const
{
    if (!mLevelLoaded)
        return {};
    if (std::string excess = findCornerExcess(wall); !excess.empty())
        return excess;
    WallLimits::PlayCost bound;
    std::string excess = findCostExcess(game, wall.makeBarriers(), bound);
    if (excess.empty())
        mWallLetIn.emplace(wall, bound);
    return excess;
}

std::string GameType::findCornerExcess(const WallRec& wall) const
{
    if (wall.solid && wall.countCorners() > WallLimits::MaxSolidCorners)
        return formatString("A solid wall has %lld corners, and may have %d",
                            static_cast<long long>(wall.countCorners()), WallLimits::MaxSolidCorners);

    // Counted as they come, so that a generator that adds walls without end is not left to build them all.
    if (mWallCorners + wall.countCorners() > WallLimits::MaxCorners)
        return formatString("The walls have more than %lld corners, and a level may have %lld",
                            static_cast<long long>(WallLimits::MaxCorners),
                            static_cast<long long>(WallLimits::MaxCorners));
    return {};
}

std::string GameType::findCostExcess(Game* game, const WallRec::Barriers& barriers, WallLimits::PlayCost& bound) const
{
    const GridDatabase& objects = *game->getGameObjDatabase();
    Vector<Barrier*> added;
    for (const std::unique_ptr<Barrier>& barrier : barriers)
        added.push_back(barrier.get());
    if (mWallCostBound) {
        const auto nearby = [&](const Rect& area) { return objects.query<Barrier>(BarrierTypeNumber, area); };
        bound = WallLimits::boundAddedCost(nearby, added, *mWallCostBound);
        if (bound.total() + WallLimits::AtOnceAllowance <= WallLimits::MaxCost)
            return {};
    }

    Vector<Barrier*> all = objects.query<Barrier>(BarrierTypeNumber);
    all.append(added);
    return WallLimits::findAddedExcess(all, bound);
}

/// A level that is still loading is refused when it has loaded; in play, the wall alone is left out.
void GameType::refuseWall(const std::string& reason)
{
    if (mLevelLoaded)
        logMessage(Qor::LogLevelError, "Ignoring a wall: %s", reason.c_str());
    else if (mWallExcess.empty())
        mWallExcess = reason;
}

std::string GameType::findWallExcess(std::optional<ObstacleOutlines>* robots) const
{
    std::optional<ObstacleOutlines> weighed;
    std::optional<ObstacleOutlines>& kept = robots ? *robots : weighed;
    kept.reset();
    if (!mWallExcess.empty())
        return mWallExcess;
    // The turrets and force-field projectors that the robots keep clear of are grown and united with the walls.
    const GridDatabase& objects = *mGame->getGameObjDatabase();
    Vector<EngineeredItem*> items = objects.query<EngineeredItem>(TurretTypeNumber);
    items.append(objects.query<EngineeredItem>(ForceFieldProjectorTypeNumber));
    const Vector<Barrier*> barriers = objects.query<Barrier>(BarrierTypeNumber);
    // Their outlines are made as the robots' zones will be cut from them, in the order in which the obstacles are
    // found in the zones' area, since the order of a union decides the zones; where that area leaves out an obstacle,
    // all are weighed as they are listed.
    const auto grow = [&]() -> ObstacleOutlines& {
        const Rect area = BotNavMeshZone::boundsOf(objects.getExtents());
        if (area.min.isFinite() && area.max.isFinite()) {
            kept = ObstacleOutlines::of(objects, &area);
            if (kept->outlines.size() == barriers.size() + items.size())
                return *kept;
        }
        return kept.emplace(ObstacleOutlines::of(barriers, items));
    };
    std::string excess = WallLimits::findExcess(barriers, !items.empty(), grow);
    if (!excess.empty())
        kept.reset();
    return excess;
}

void GameType::onGhostAvailable(GhostConnection* connection)
{
    const Qor::RPCDestinationScope onlyTo(connection);

    s2cSetLevelInfo(mLevelName, mLevelDescription, "music name here", mWinningScore, mLevelCredits,
                    mGame->getObjectsAdded(), mLevelHasLoadoutZone, mEngineerEnabled, mEngineerUnrestricted,
                    mGame->getLevelDatabaseId());
    sendTeams();
    updateWhichTeamsHaveFlags();
    sendPlayers(connection);
    sendWalls();
    sendClockTo(*connection);
    s2cSetGameOver(mGameOver);
    s2cSyncMessagesComplete(connection->getGhostingSequence());
}

void GameType::sendTeams()
{
    for (S32 i = 0; i < mGame->getTeamCount(); ++i) {
        const Team& team = *mGame->getPlayingTeam(i);
        const Color& color = team.getColor();
        s2cAddTeam(team.getName(), color.r, color.g, color.b, team.getScore(), i == 0);
    }
}

void GameType::sendPlayers(const GhostConnection* destination)
{
    for (const ClientInfo* clientInfo : mGame->getClientInfos()) {
        sendClientRecord(*clientInfo, clientInfo->getConnection() == destination, false);
        if (mGame->isValidTeam(clientInfo->getTeamIndex()))
            s2cClientJoinedTeam(clientInfo->getName(), clientInfo->getTeamIndex(), false);
    }

    if (isTeamGame())
        return;

    for (S32 i = 0; i < mGame->getClientCount(); ++i) {
        if (const S32 score = mGame->getClientInfo(i)->getScore(); score != 0)
            s2cSetPlayerScore(static_cast<U16>(i), score);
    }
}

void GameType::sendWalls()
{
    s2cAddWalls({}, 0, false);
    for (const WallRec& wall : mWalls)
        s2cAddWalls(wall.coordinates, wall.width, wall.solid);
}

QOR_IMPLEMENT_RPC(GameType, s2cSetLevelInfo,
                  (StringTableEntry name, StringPtr description, [[maybe_unused]] StringPtr musicName, S32 winningScore,
                   StringTableEntry credits, S32 objectsExpected, bool hasLoadoutZone, bool engineer,
                   bool engineerUnrestricted, U32 databaseId),
                  (name, description, musicName, winningScore, credits, objectsExpected, hasLoadoutZone, engineer,
                   engineerUnrestricted, databaseId),
                  GuaranteedOrdered, RPCToGhost)
{
    mLevelName = name.getString();
    mLevelDescription = description.getString();
    mLevelCredits = credits;
    mWinningScore = winningScore;
    mObjectsExpected = objectsExpected;
    mEngineerEnabled = engineer;
    mEngineerUnrestricted = engineerUnrestricted;
    mLevelHasLoadoutZone = hasLoadoutZone;

    mGame->client().onLevelInfoReceived(engineer);
    mGame->setLevelDatabaseId(databaseId);
}

QOR_IMPLEMENT_RPC(GameType, s2cAddTeam, (StringTableEntry name, F32 red, F32 green, F32 blue, U32 score, bool isFirst),
                  (name, red, green, blue, score, isFirst), GuaranteedOrdered, RPCToGhost)
{
    if (isFirst)
        mGame->clearTeams();
    if (mGame->getTeamCount() >= MaxTeams)
        return;

    const auto team = Qor::makeRef<Team>();
    team->setName(name);
    team->setColor({red, green, blue});
    team->setScore(static_cast<S32>(score));
    mGame->addTeam(team);
    updateLeadingTeamAndScore();
}

QOR_IMPLEMENT_RPC(GameType, s2cAddWalls, (const Vector<F32>& coordinates, F32 width, bool solid),
                  (coordinates, width, solid), BigData, RPCToGhost)
{
    if (coordinates.empty()) {
        mGame->deleteObjects(isWallType);
        mWallCornersReceived = 0;
        return;
    }

    // A server that keeps sending walls would otherwise have the client hold and unite them all.
    const WallRec wall(width, solid, coordinates);
    mWallCornersReceived += wall.countCorners();
    if (mWallCornersReceived > WallLimits::MaxCorners) {
        if (mWallCornersReceived - wall.countCorners() <= WallLimits::MaxCorners)
            logMessage(Qor::LogLevelError, "The server's walls have more than %lld corners; leaving out the rest",
                       static_cast<long long>(WallLimits::MaxCorners));
        return;
    }
    wall.constructBarriers(mGame);
}

QOR_IMPLEMENT_RPC(GameType, s2cSyncMessagesComplete, (U32 sequence), (sequence), GuaranteedOrdered, RPCToGhost)
{
    mWaiting = false;
    c2sSyncMessagesComplete(sequence);
    mGame->client().onSyncMessagesComplete();
    updateLeadingPlayerAndScore();
}

QOR_IMPLEMENT_RPC(GameType, c2sSyncMessagesComplete, (U32 sequence), (sequence), GuaranteedOrdered, RPCToGhostParent)
{
    // Any other number answers an earlier level.
    GameConnection& connection = getCallerConnection();
    if (sequence == connection.getGhostingSequence())
        connection.setReadyForRegularGhosts(true);
}

}  // namespace Vorn
