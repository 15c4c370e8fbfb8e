#include "support/game/robot_match.h"

#include "support/core/installation.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/lua/lua_script_runner.h"
#include "vorn/game/bots/robot.h"
#include "vorn/game/bots/robot_manager.h"
#include "vorn/game/modes/core_item.h"

namespace Vorn::Test {
namespace {

/// The longest step in which robots still get a Tick as often as they should.
constexpr U32 StepMs = 34;
constexpr S32 RobotsPerTeam = 3;
constexpr S32 RobotsWithoutTeams = 6;
/// A robot that stays this close to one point is getting nowhere.
constexpr F32 StandstillRadius = 100;
/// A share of the server's time that the robots of a match never reach, however slow the machine.
constexpr double UnboundShare = 1000;

}  // namespace

Vector<std::string> getShippedLevelNames()
{
    Vector<std::string> names;
    getFilesFromFolder(installedPath("levels"), names);
    names.eraseIf([](const std::string& name) { return !name.ends_with(".level"); });
    names.sort();
    return names;
}

ServerGame& hostShippedLevel(GameFixture& fixture, const std::string& fileName)
{
    const std::string folder = installedPath("levels");
    fixture.settings().getFolderManager()->levelDir = folder;
    return fixture.hostSource(std::make_shared<FolderLevelSource>(Vector<std::string>{fileName}, folder));
}

RobotMatch::RobotMatch(GameFixture& fixture) : mFixture(fixture), mCoresAtStart(fixture.objects<CoreItem>().size())
{
    // A match played as fast as it can be computed gives the robots most of the clock, which a server that keeps the
    // pace of its ticks never does, and the shares charge a call for the time that the machine's other work held it
    // up: on a busy machine, and in a build that checks addresses, which makes them many times slower than the rest of
    // the game, they passed the shares of the server's time that each script and all together may take. What the
    // robots cost is measured side by side with the build before, by the benchmarks and `scripts/bench --servers`.
    ScriptTimeShares& shares = LuaScriptRunner::getTimeShares();
    shares.setShare(UnboundShare);
    shares.setJointShare(UnboundShare);
    ServerGame& server = fixture.server();
    const S32 count = server.isTeamGame() ? RobotsPerTeam * server.getTeamCount() : RobotsWithoutTeams;
    for (S32 i = 0; i < count; ++i) {
        if (const std::string error = server.addBot({}, ClientClass::RobotAddedByPlayer); !error.empty())
            throw std::runtime_error(error + "\n" + fixture.log().text());
    }
    server.unsuspendGame();
}

RobotMatch::~RobotMatch()
{
    LuaScriptRunner::getTimeShares().setShare(ScriptTimeShares::DefaultShare);
    LuaScriptRunner::getTimeShares().setJointShare(ScriptTimeShares::DefaultJointShare);
}

void RobotMatch::play(const std::function<bool()>& isDone)
{
    while (!mFixture.gameType().isGameOver() && !(isDone && isDone())) {
        if (mFixture.server().isSuspended())
            throw std::runtime_error("The game has stopped:\n" + mFixture.log().text());
        mFixture.tick(StepMs);
        watchRobots();
    }
}

void RobotMatch::watchRobots()
{
    for (const Robot* robot : mFixture.server().getRobotManager().getBots()) {
        Standstill& standstill = mStandstills[robot];
        standstill.ms += StepMs;
        if (robot->isDestroyed() || robot->getPos().distanceTo(standstill.pos) > StandstillRadius)
            standstill = {robot->getPos(), 0};
        if (standstill.ms > mLongestStandstill.ms)
            mLongestStandstill = standstill;
    }
}

S32 RobotMatch::getObjectiveScore() const
{
    const ServerGame& server = mFixture.server();
    if (server.getGameType()->getGameTypeId() == GameTypeId::Core)
        return mCoresAtStart - mFixture.objects<CoreItem>().size();

    S32 best = 0;
    if (server.isTeamGame()) {
        for (S32 team = 0; team < server.getTeamCount(); ++team)
            best = std::max(best, mFixture.teamScore(team));
    } else {
        for (const ClientInfo* player : server.getClientInfos())
            best = std::max(best, player->getScore());
    }
    return best;
}

}  // namespace Vorn::Test
