// GameType: the end of a game, and what is reported of it: the winner, badges and statistics.

#include "master/stats_logging.h"
#include "qor/base/log.h"
#include "qor/rpc/rpc_implement.h"
#include "vorn/core/catalog/version.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/core/stats/game_stats.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/protocol/master_server_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/scripting/event_manager.h"
#include "vorn/game/server/server_game.h"
#include "vorn/game/ship/ship.h"
#include "vorn/media/effects/fx_manager.h"

namespace Vorn {
namespace {

constexpr Point BadgeTextOffset(0, 150);

// One row for each badge that can be shown. s2cAchievementMessage searches the table by badge, so
// the order of the rows is free, but a badge without a row is shown to nobody.
struct BadgeTexts
{
    Badge badge;
    const char* name;   ///< In the message to all players.
    const char* title;  ///< Floats beside the ship.
};

constexpr BadgeTexts Badges[] = {
    {BadgeTwentyFiveFlags, "TWENTY FIVE FLAGS", "25 FLAGS BADGE"},
    {BadgeZoneController, "ZONE CONTROLLER", "ZONE CONTROLLER"},
    {BadgeRagingRabidRabbit, "RAGING RABID RABBIT", "RAGING RABID RABBIT"},
    {BadgeHatTrick, "HAT TRICK", "HAT TRICK"},
    {BadgeLastSecondWin, "LAST-SECOND WIN", "LAST-SECOND WIN"},
};

/// A team, or in a game without teams a player.
struct Contestant
{
    StringTableEntry name;
    S32 score;
};

// Can be empty, for instance in a game without teams that has no players; onGameOver relies on
// testing for that.
Vector<Contestant> getContestants(const Game& game, bool isTeamGame)
{
    Vector<Contestant> contestants;
    if (isTeamGame) {
        for (S32 i = 0; i < game.getTeamCount(); ++i)
            contestants.push_back({game.getTeamName(i), game.getPlayingTeam(i)->getScore()});
    } else {
        for (const ClientInfo* clientInfo : game.getClientInfos())
            contestants.push_back({clientInfo->getName(), clientInfo->getScore()});
    }
    return contestants;
}

// Robots always count. A human counts only with a connection whose activity flag is set, so an
// idle player is left out of the statistics.
bool hasTakenPart(const ClientInfo& clientInfo)
{
    const GameConnection* connection = clientInfo.getConnection();
    return clientInfo.isRobot() || (connection && connection->getActivityFlag());
}

// A robot has no connection, so isHosting and switchedTeamCount then keep what makePlayerStats
// gave them.
PlayerStats gatherPlayerStats(const ClientInfo& clientInfo)
{
    PlayerStats stats = makePlayerStats(*clientInfo.getStatistics());
    stats.name = clientInfo.getName().getString();
    stats.nonce = clientInfo.getId();
    stats.points = clientInfo.getScore();
    stats.isRobot = clientInfo.isRobot();
    stats.isAdmin = clientInfo.isAdmin();
    stats.isLevelChanger = clientInfo.isLevelChanger();
    stats.isAuthenticated = clientInfo.isAuthenticated();

    if (const GameConnection* connection = clientInfo.getConnection()) {
        stats.isHosting = connection->isLocalConnection();
        stats.switchedTeamCount = connection->getSwitchedTeamCount();
    }
    return stats;
}

// Lists just those members of the team who have taken part. The score is still the whole team's,
// so it need not be the sum of the listed players' points.
TeamStats gatherTeamStats(const Game& game, S32 teamIndex)
{
    const Team& team = *game.getPlayingTeam(teamIndex);

    TeamStats stats;
    stats.intColor = team.getColor().toU32();
    stats.hexColor = team.getColor().toHexString();
    stats.name = team.getName().getString();
    stats.score = team.getScore();
    for (const ClientInfo* clientInfo : game.getClientInfos()) {
        if (clientInfo->getTeamIndex() == teamIndex && hasTakenPart(*clientInfo))
            stats.playerStats.push_back(gatherPlayerStats(*clientInfo));
    }
    return stats;
}

/// Whether the record reads back from its stored form. Logs why not.
bool checkStoredForm(const VersionedGameStats& stats)
{
    // The checksum needs something in front of the record, as there is in a remote call.
    BitStream stream;
    stream.writeFlag(false);
    const U32 start = stream.getBitPosition();
    stats.write(&stream);
    const U32 end = stream.getBitPosition();

    VersionedGameStats copy;
    // Reading must begin where the record was written, not at 0, or the flag in front would be
    // read as part of it.
    stream.setBitPosition(start);
    copy.read(&stream);

    // Two separate tests: the record must call itself valid after reading, and reading must stop
    // at the very bit where writing stopped. The second finds a field that is written but not
    // read, or the reverse, even if the rest seems valid.
    if (!copy.valid)
        logMessage(Qor::LogError, "Stats not valid, problem with gameStats read/write");
    else if (stream.getBitPosition() != end)
        logMessage(Qor::LogError, "Stats not equal size, problem with gameStats read/write");
    else
        return true;
    return false;
}

}  // namespace

// A second call does nothing, so the result is announced and the statistics are saved once per
// game.
void GameType::endGame()
{
    if (mGameOver)
        return;

    // First, while broadcasts still go out.
    onGameOver();

    // These set the server's own state; the remote call below sets the same two flags on the
    // clients.
    mGameOver = true;
    mWaiting = true;
    s2cSetGameOver(true);

    mGame->server().resetLevelSwitchTimer();
    EventManager::get()->fireEvent(EventType::GameOver);
    saveGameStats();
}

void GameType::onGameOver()
{
    const Vector<Contestant> contestants = getContestants(*mGame, isTeamGame());
    if (contestants.empty())
        return;

    // The list must not be empty here, or the end iterator would be dereferenced. The first of
    // several equal bests is found, so the count decides on a tie: scores 3, 5, 5 count two fives
    // and tie, while 3, 5, 4 have one winner.
    const Contestant& best = *std::ranges::max_element(contestants, {}, &Contestant::score);
    if (std::ranges::count(contestants, best.score, &Contestant::score) > 1) {
        broadcastMessage(MessagePaleGreen, SFXFlagDrop, "The game ended in a tie.");
    } else {
        // A team called Blue gives "Team Blue wins the game!". Without teams the first argument is
        // empty and the line begins with the player's name.
        broadcastMessage(MessagePaleGreen, SFXFlagCapture, "%e0%e1 wins the game!",
                         {isTeamGame() ? "Team " : "", best.name});
    }
}

// Both flags follow the argument, so false takes the client out of the game-over state again; the
// client's handler runs only for true.
QOR_IMPLEMENT_RPC(GameType, s2cSetGameOver, (bool gameOver), (gameOver), GuaranteedOrdered, RPCToGhost)
{
    mGameOver = gameOver;
    mWaiting = gameOver;
    if (gameOver)
        mGame->client().onGameOver();
}

// Does nothing without a connection to the master. Otherwise the master and the clients are told
// first, and the result says only whether the player's badges were updated here: it is false for a
// player who is gone or not authenticated.
bool GameType::achievementAchieved(U8 badge, const StringTableEntry& playerName)
{
    if (!mGame->isConnectedToMaster())
        return false;

    mGame->getConnectionToMaster()->s2mAcheivementAchieved(badge, playerName);
    s2cAchievementMessage(badge, playerName);

    ClientInfo* player = mGame->findClientInfo(playerName);
    if (!player || !player->isAuthenticated())
        return false;

    // The shift binds tighter than the or: badges 1 and badge 2 give 1 | 4 = 5. A badge already
    // held changes nothing, and the number of games played is passed back as it was.
    player->setAuthenticated(true, player->getBadges() | 1u << badge, player->getGamesPlayed());
    return true;
}

QOR_IMPLEMENT_RPC(GameType, s2cAchievementMessage, (U32 badge, StringTableEntry playerName), (badge, playerName),
                  Guaranteed, RPCToGhost)
{
    const BadgeTexts* texts = std::ranges::find(Badges, badge, &BadgeTexts::badge);
    if (texts == std::end(Badges))
        return;

    GameClient& client = mGame->client();
    client.displayMessage(Colors::Yellow, "%s has earned the %s badge!", playerName.getString(), texts->name);
    client.playSoundEffect(SFXAchievementEarned);
    // The ship may be unknown to this client; the message and the sound don't depend on it.
    if (const Ship* ship = client.findShip(playerName))
        client.getFxManager().emitTextEffect(texts->title, Colors::Yellow, ship->getRenderPos() + BadgeTextOffset);
}

void GameType::startNewGameStatistics()
{
    for (ClientInfo* clientInfo : mGame->getClientInfos())
        clientInfo->resetStatistics();
}

// Takes a snapshot without changing the game. The duration is cut to whole seconds, so 125900 ms
// are stored as 125. playerCount is the sum over the teams' lists, and so leaves out those who
// took no part.
VersionedGameStats GameType::getGameStats() const
{
    VersionedGameStats record;
    GameStats& stats = record.gameStats;

    stats.serverName = mGame->getSettings()->getHostName();
    stats.cs_protocol_version = GameProtocolVersion;
    stats.build_version = BuildNumber;
    stats.gameType = getGameTypeName();
    stats.levelName = mLevelName;
    stats.isTesting = mGame->isTestServer();
    stats.isTeamGame = isTeamGame();
    stats.duration = mElapsedGameTime / 1000;

    for (S32 team = 0; team < mGame->getTeamCount(); ++team) {
        stats.teamStats.push_back(gatherTeamStats(*mGame, team));
        stats.playerCount += stats.teamStats.back().playerStats.size();
    }
    return record;
}

void GameType::saveGameStats()
{
    if (mGame->isTestServer())
        return;

    // The record is tried out before it goes anywhere: if it doesn't read back, neither the master
    // nor the database gets it.
    const VersionedGameStats stats = getGameStats();
    if (!checkStoredForm(stats))
        return;

    // The two destinations are independent: without a master the statistics may still go to the
    // local database, if logStats is on.
    if (MasterServerConnection* master = mGame->getConnectionToMaster())
        master->s2mSendStatistics(stats);

    const GameSettings& settings = *mGame->getSettings();
    if (settings.getIniSettings()->logStats)
        Master::InsertStatsToDatabaseThread::launch(stats, settings.getFolderManager()->statsDatabasePath);
}

}  // namespace Vorn
