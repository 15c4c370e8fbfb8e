/*
 * Keeps the server's running robots and a queue of level robots held back until a tick has room,
 * and evens out the teams. The queue owns a robot only while it waits; starting it hands it over
 * to the game. Balancing works out one target size for all teams, then removes or adds robots to
 * approach it, and stands aside while the queue holds anyone. It needs both mAutoBalancing and
 * mBalancingAllowed: removeBotFromTeam clears the first and deleteAllBots the second, while
 * moreBots and fewerBots end by setting both again.
 */
#include "vorn/game/bots/robot_manager.h"

#include "vorn/core/config/game_settings.h"
#include "vorn/core/lua/lua_script_runner.h"
#include "vorn/core/script_limits/script_time_shares.h"
#include "vorn/game/bots/robot.h"
#include "vorn/game/server/server_game.h"

#include <numeric>

namespace Vorn {
namespace {

constexpr S32 MaxBotsForAdmins = 255;
constexpr const char* ErrorPrefix = "!!! ";

}  // namespace

RobotManager::RobotManager(ServerGame* game, const GameSettings& settings)
    : mGame(game), mAutoBalancing(settings.getIniSettings()->addRobots),
      mTargetPlayerCount(settings.getIniSettings()->minBalancedPlayers)
{}

// Defined here because destroying the queue needs the full Robot type, which the header only
// declares.
RobotManager::~RobotManager() = default;

std::string RobotManager::addBot(const Vector<StringTableEntry>& args, ClientClass kind, S32 team)
{
    Vector<const char*> argv;
    for (const StringTableEntry& word : args)
        argv.push_back(word.getString());

    auto newRobot = std::make_unique<Robot>();
    std::string error;
    // Parsing the arguments directly leaves mIsOfLevelLine unset, so this robot starts at once and
    // never joins the queue.
    if (!newRobot->parseLevelArguments(argv.size(), argv.data(), mGame, error))
        return ErrorPrefix + error;
    if (team != NoTeam)
        newRobot->setTeam(team);

    // The robot deletes itself when its script fails to start, so it is only watched from here on,
    // and may afterwards be either gone or marked as deleted.
    const SafePtr<Robot> robot = newRobot.release();
    robot->addToGame(mGame, mGame->getGameObjDatabase());
    if (!robot || robot->isDeleted())
        return ErrorPrefix + std::string("Could not start robot; please see server log for details");

    // The client record that holds the kind exists only once the robot has been added to the game.
    robot->setClientClass(kind);
    return "";
}

bool RobotManager::mustWaitToStart() const
{
    // A queue that is not empty makes later robots wait even when the tick has room, which keeps
    // them in level order.
    return !mWaitingRobots.empty() || (LuaScriptRunner::isStarted() && LuaScriptRunner::getTimeShares().isTickBusy());
}

void RobotManager::waitToStart(std::unique_ptr<Robot> robot)
{
    mWaitingRobots.push_back(std::move(robot));
}

void RobotManager::startWaitingBots()
{
    if (mWaitingRobots.empty())
        return;
    ScriptTimeShares& shares = LuaScriptRunner::getTimeShares();
    while (!mWaitingRobots.empty() && !shares.isTickBusy()) {
        std::unique_ptr<Robot> robot = std::move(mWaitingRobots.front());
        mWaitingRobots.pop_front();
        // Its start is part of building the level, which a robot that comes late in its tick is not cut short of.
        const ScriptTimeShares::BuildingLevel building(&shares);
        // The first addToGame cleared mIsOfLevelLine, so this second call cannot put the robot
        // back in the queue.
        robot.release()->addToGame(mGame, mGame->getGameObjDatabase());
    }
    // Balancing waited for the last of them.
    if (mWaitingRobots.empty())
        balanceTeams();
}

void RobotManager::forgetWaitingBots()
{
    // Destroys the robots too. They have no client record yet, so their destructor skips
    // leaveGame.
    mWaitingRobots.clear();
}

void RobotManager::unregisterBot(Robot* robot)
{
    mRobots.remove(robot);
}

Robot* RobotManager::findBot(const char* scriptId) const
{
    const auto found = std::ranges::find(mRobots, std::string_view(scriptId), &Robot::getScriptId);
    return found != mRobots.end() ? *found : nullptr;
}

void RobotManager::deleteBot(S32 index)
{
    delete mRobots[index];
}

void RobotManager::deleteBotByName(const StringTableEntry& name)
{
    for (S32 i = 0; i < mRobots.size(); ++i) {
        // Returns after the first match, as deleting shortens the list being walked.
        if (mRobots[i]->getClientInfo()->getName() == name)
            return deleteBot(i);
    }
}

void RobotManager::deleteAllBots()
{
    // A script that hears of one robot leaving may add another, which must not keep this loop going.
    const Vector<SafePtr<Robot>> robots = watchAll(mRobots);
    for (S32 i = robots.size() - 1; i >= 0; --i)
        delete robots[i].get();

    mBalancingAllowed = false;
    mTargetPlayerCount = 0;
}

bool RobotManager::removeBotFromTeam(S32 team, ClientClass kind)
{
    for (S32 i = 0; i < mRobots.size(); ++i) {
        const ClientInfo& player = *mRobots[i]->getClientInfo();
        const bool isOfKind = kind == ClientClass::AnyRobot || player.getClientClass() == kind;
        // A robot already marked as deleted can still be listed; counting it as removed would
        // leave the team one too large.
        if (isOfKind && player.getTeamIndex() == team && !mRobots[i]->isDeleted()) {
            deleteBot(i);
            mAutoBalancing = false;
            return true;
        }
    }
    return false;
}

void RobotManager::removeBotsFromTeam(S32 count, S32 team)
{
    using enum ClientClass;
    for (const ClientClass kind : {RobotAddedByBalancing, RobotAddedByPlayer, AnyRobot}) {
        // A count of zero or less removes nothing, which callers rely on. With a count of 3 and
        // one robot each from balancing and from a player, the third comes from the last pass.
        while (count > 0 && removeBotFromTeam(team, kind))
            --count;
    }
}

void RobotManager::addBalancingBots(S32 count, S32 team)
{
    for (S32 i = 0; i < count; ++i)
        addBot({}, ClientClass::RobotAddedByBalancing, team);
}

Vector<S32> RobotManager::getTeamSizes() const
{
    mGame->countTeamPlayers();

    Vector<S32> sizes;
    for (S32 team = 0; team < mGame->getTeamCount(); ++team)
        sizes.push_back(mGame->getTeam(team)->getPlayerBotCount());
    return sizes;
}

void RobotManager::balanceTeams()
{
    // The level's robots that wait to start would find their places taken by balancing's, and their teams too large.
    if (!mAutoBalancing || !mBalancingAllowed || mGame->getTeamCount() == 0 || !mWaitingRobots.empty())
        return;

    const Vector<S32> sizes = getTeamSizes();
    const Vector<Vector<S32>> membersByKind = mGame->countTeamClients();

    // Balancing takes away only its own robots, so no team gets smaller than the rest of its members.
    S32 targetSize = getMaxPlayersPerBalancedTeam(mTargetPlayerCount, sizes.size());
    for (S32 team = 0; team < sizes.size(); ++team) {
        const S32 ownRobots = membersByKind[team][static_cast<S32>(ClientClass::RobotAddedByBalancing)];
        // With 10 players wanted on 3 teams the target starts at 4; a team of 6 with 1 balancing
        // robot raises it to 5.
        targetSize = std::max(targetSize, sizes[team] - ownRobots);
    }

    for (S32 team = 0; team < sizes.size(); ++team) {
        // At most one of the two calls acts: for a target of 5, a team of 3 gives -2 to remove and
        // 2 to add.
        removeBotsFromTeam(sizes[team] - targetSize, team);
        addBalancingBots(targetSize - sizes[team], team);
    }
    // Removing robots above switched this off.
    mAutoBalancing = true;
}

void RobotManager::onLevelChanged()
{
    mBalancingAllowed = true;
    balanceTeams();
}

S32 RobotManager::getMoreBotsCount() const
{
    const Vector<S32> sizes = getTeamSizes();
    if (sizes.empty())
        return 0;

    // Sizes 3, 1 and 2 lack 3 * 3 - 6 = 3 robots. Even teams lack none, so each is given room for
    // one more.
    const S32 missing = std::ranges::max(sizes) * sizes.size() - std::accumulate(sizes.begin(), sizes.end(), 0);
    return missing > 0 ? missing : sizes.size();
}

S32 RobotManager::moreBots()
{
    // Without teams, the target could not be worked out, as that divides by their number.
    if (mGame->getTeamCount() == 0)
        return mTargetPlayerCount;

    addBalancingBots(getMoreBotsCount(), NoTeam);
    return keepCurrentTeamSize();
}

S32 RobotManager::fewerBots()
{
    const Vector<S32> sizes = getTeamSizes();
    const S32 largestTeam = mGame->findLargestTeamWithBots();
    if (largestTeam < 0)
        return -1;

    const S32 targetSize = sizes[largestTeam] - 1;
    // Sizes 4, 2 and 4 give a target of 3, so the first and last team lose one each. A larger team
    // without robots stays as it is.
    for (S32 team = 0; team < sizes.size(); ++team)
        removeBotsFromTeam(sizes[team] - targetSize, team);
    return keepCurrentTeamSize();
}

/// Turns balancing on, with the smallest target that keeps the teams as large as they are now.
S32 RobotManager::keepCurrentTeamSize()
{
    mAutoBalancing = true;
    mBalancingAllowed = true;

    const S32 teams = mGame->getTeamCount();
    // With 8 clients on 3 teams, the largest team has 3, and (3 - 1) * 3 + 1 = 7 is the lowest
    // count that still rounds up to 3.
    mTargetPlayerCount = (getMaxPlayersPerBalancedTeam(mGame->getClientCount(), teams) - 1) * teams + 1;
    return mTargetPlayerCount;
}

void RobotManager::clearMoves()
{
    for (Robot* robot : mRobots)
        robot->clearMove();
}

S32 RobotManager::getMaxPlayersPerBalancedTeam(S32 players, S32 teams)
{
    QOR_ASSERT(teams > 0, "As teams -> 0, getMaxPlayersPerBalancedTeam -> infinity");
    // Rounds up: 7 players on 3 teams make 3, and 6 make 2.
    return players / teams + (players % teams > 0 ? 1 : 0);
}

S32 RobotManager::getMaxBots(const GameSettings* settings, bool isAdmin)
{
    return isAdmin ? MaxBotsForAdmins : settings->getIniSettings()->maxBots;
}

}  // namespace Vorn
