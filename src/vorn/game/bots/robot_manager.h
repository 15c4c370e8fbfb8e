#pragma once

#include "qor/base/string_table.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/team_constants.h"

#include <deque>
#include <memory>
#include <string>

namespace Vorn {

class GameSettings;
class Robot;
class ServerGame;

/// A server's list of its robots, which it adds and removes on request and to keep the teams even. The robots
/// belong to the game's object database; each enters and leaves this list by itself.
class RobotManager
{
public:
    RobotManager(ServerGame* game, const GameSettings& settings);
    ~RobotManager();

    /// The arguments are those of a level's "Robot" line. Returns an error text for the player, empty on success.
    std::string addBot(const Vector<StringTableEntry>& args, ClientClass kind, S32 team = NoTeam);

    void registerBot(Robot* robot) { mRobots.push_back(robot); }

    // Robots of a level's lines that come once the scripts of the load or tick have taken their allowance wait here,
    // in their order, and start in the following ticks, each while the scripts of that tick have taken less. Balancing
    // waits for the last of them.

    bool mustWaitToStart() const;
    void waitToStart(std::unique_ptr<Robot> robot);
    void startWaitingBots();
    S32 getWaitingBotCount() const { return static_cast<S32>(mWaitingRobots.size()); }
    /// For a level that ends: they never start.
    void forgetWaitingBots();
    void unregisterBot(Robot* robot);

    const Vector<Robot*>& getBots() const { return mRobots; }
    Robot* getBot(S32 index) const { return mRobots[index]; }
    S32 getBotCount() const { return mRobots.size(); }
    Robot* findBot(const char* scriptId) const;

    // These delete at once, so no robot's script may be running.

    void deleteBot(S32 index);
    void deleteBotByName(const StringTableEntry& name);
    /// Also stops balancing until the next level or request.
    void deleteAllBots();
    /// Also turns auto-balancing off, which would bring the robot straight back. False when there is none.
    bool removeBotFromTeam(S32 team, ClientClass kind);
    /// Those that balancing added go first, then those that players added, then the level's.
    void removeBotsFromTeam(S32 count, S32 team);

    // Keeping the teams even

    void balanceTeams();
    /// Allows balancing again, and balances.
    void onLevelChanged();
    /// Each returns the new number of players that balancing aims for; `fewerBots` -1 when there is no robot.
    S32 moreBots();
    S32 fewerBots();
    /// How many robots `moreBots` would add.
    S32 getMoreBotsCount() const;

    bool isAutoBalancing() const { return mAutoBalancing; }
    void setAutoBalancing(bool enabled) { mAutoBalancing = enabled; }

    /// Called before each Tick event, so that a script holds a control only for as long as it asks to.
    void clearMoves();

    static S32 getMaxPlayersPerBalancedTeam(S32 players, S32 teams);
    /// The number of robots up to which a player may add more.
    static S32 getMaxBots(const GameSettings* settings, bool isAdmin);

private:
    void addBalancingBots(S32 count, S32 team);
    Vector<S32> getTeamSizes() const;
    S32 keepCurrentTeamSize();

    ServerGame* mGame;
    Vector<Robot*> mRobots;
    std::deque<std::unique_ptr<Robot>> mWaitingRobots;
    bool mBalancingAllowed = true;
    bool mAutoBalancing;
    S32 mTargetPlayerCount;
};

}  // namespace Vorn
