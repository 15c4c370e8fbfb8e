// A server and any number of windowless clients in one process, joined by real connections and stepped by hand.
//
//     class DuelTest : public Test::GameTest {};
//
//     TEST_F(DuelTest, KillScores)
//     {
//         host("GameType 10 8\nTeam Blue 0 0 1\nSpawn 0 0 0\nTestItem 300 0");
//         HeadlessClient& ann = join("Ann");
//         HeadlessClient& bob = join("Bob");
//
//         kill(bob, ann);
//         settle();
//
//         EXPECT_EQ(info(ann).getScore(), 1);
//         EXPECT_TRUE(bob.wasTold("Ann vornped Bob")) << bob.transcript();
//     }
//
// A helper that cannot do as asked throws, which fails the test. Mind the rules of the real game: a player who never
// touches the controls is kicked at the end of a game and, after 20 s, does not respawn; `stir` prevents both.
#pragma once

#include "support/core/scratch_folder.h"
#include "support/game/headless_client.h"
#include "support/qor/log_capture.h"
#include "support/qor/manual_clock.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/server/server_game.h"
#include "vorn/game/ship/ship.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace Vorn::Test {

/// A free-for-all of 10 minutes to 8 points, in open space with one spawn point at the origin.
inline constexpr const char* OpenArena = "GameType 10 8\nLevelName Arena\nTeam Blue 0 0 1\nSpawn 0 0 0\n";

class GameFixture
{
public:
    static constexpr U32 TickMs = 10;
    /// How long, in the fixture's time, it steps until what it waits for comes.
    static constexpr U32 DefaultWaitMs = 10'000;
    static constexpr std::chrono::seconds DefaultRealWait{30};

    /// Start near U32Max to play across the wrap of the clock.
    explicit GameFixture(U32 clockStartMs = ManualClock::DefaultStartMs);
    ~GameFixture();

    /// Deletes every client and the server.
    void endGames();

    // The server

    /// The server's settings. Change them before `host`. They are the defaults, but name no master server.
    GameSettings& settings() { return *mSettings; }
    IniSettings& ini() { return *mSettings->getIniSettings(); }
    /// The server's data folder. Write scripts to "levels/x.levelgen" and "robots/x.bot"; the shipped robots are there.
    const ScratchFolder& folder() const { return mFolder; }
    /// All that was logged but the network's chatter.
    LogCapture& log() { return mLog; }

    /// Starts a server on a loopback port, in place of any earlier one. The text becomes "levels/level0.level", behind
    /// a "LevelFormat 2" line unless it has its own, so coordinates are in world units.
    ServerGame& host(const std::string& level = OpenArena, bool dedicated = false);
    ServerGame& hostLevels(const Vector<std::string>& levels, bool dedicated = false);
    ServerGame& hostSource(LevelSourcePtr source, bool dedicated = false);
    ServerGame& server() const;
    Qor::Address serverAddress() const;

    template <typename Mode = GameType>
    Mode& gameType() const
    {
        return require(dynamic_cast<Mode*>(server().getGameType()), "The level is not of that game type");
    }

    /// The server's objects of a class, oldest first.
    template <typename T>
    Vector<T*> objects() const
    {
        return objectsIn<T>(server());
    }

    template <typename T>
    T& object(S32 index = 0) const
    {
        const Vector<T*> all = objects<T>();
        return require(all.isValidIndex(index) ? all[index] : nullptr, "The server has no such object");
    }

    /// Adds an object to the running level.
    void addLevelLine(const std::string& line);
    S32 teamScore(S32 team) const;

    // Players. Each has a loopback address and a data folder of its own, and lives as long as the fixture.

    /// An ordinary player, over UDP. Returns once he flies a ship, which has lost its spawn shield.
    HeadlessClient& join(const std::string& name, S32 team = NoTeam);
    /// The same through the in-process connection, which makes him the owner.
    HeadlessClient& joinAsHost(const std::string& name, S32 team = NoTeam);
    /// A client that has not joined.
    HeadlessClient& addClient(const std::string& name);
    /// Tries to join over UDP. False when he was refused, for the reason in his `termination`.
    bool connect(HeadlessClient& player, const std::string& serverPassword = "");
    bool connect(HeadlessClient& player, const Qor::Address& address, const std::string& serverPassword = "",
                 U32 limitMs = DefaultWaitMs);
    /// Steps until he flies a ship, for example after a death or a level switch. False when he never does.
    bool waitForShip(HeadlessClient& player);
    void leave(HeadlessClient& player);
    /// Loses packets both ways with that chance, and adds the lag to the round trip.
    void setLink(HeadlessClient& player, F32 loss, U32 lagMs);

    // What the server has of a player. His own views are `getConnectionToServer`, `getLocalPlayerShip` and so on.

    GameConnection& connection(const GameClient& player) const;
    ClientInfo& info(const GameClient& player) const;
    Ship& ship(const GameClient& player) const;

    // Time

    /// One tick of the server and then of every client.
    void tick(U32 ms = TickMs);
    /// All of a tick but the games, for a caller that advances those itself.
    void beginTick(U32 ms);
    void step(U32 ms);
    /// Long enough for a call to travel and for its answer to come back, on a clean link.
    void settle() { step(300); }
    /// False when the condition has not come true in time.
    bool stepUntil(const std::function<bool()>& condition, U32 limitMs = DefaultWaitMs);
    /// For what waits on the server's real clock rather than on the game's, such as a level request after a load,
    /// which waits for as long again as the load took: the steps go on for up to `DefaultRealWait` of real time,
    /// however quickly they pass, and however busy the machine makes the load.
    bool stepUntilInRealTime(const std::function<bool()>& condition);
    /// Runs in every tick, ahead of the server; for a further peer such as a master server.
    void onEachTick(std::function<void()> action);

    // Play

    /// Puts the ship there, at rest. Zones and items notice it in the ticks that follow.
    void place(const GameClient& player, const Point& position);
    /// Places the ship, and steps until all have heard of the consequences.
    void touch(const GameClient& player, const Point& position);
    /// Thrusts that way for a while, and lets go.
    void fly(HeadlessClient& player, const Point& direction, U32 ms);
    /// Steers straight for the point. False when the ship does not get there.
    bool flyTo(HeadlessClient& player, const Point& target, U32 limitMs = 10000);
    /// Holds the trigger for a while, aiming at the point.
    void fireAt(HeadlessClient& player, const Point& target, U32 ms = 50);
    /// Turns the ship a little, so that the player counts as present.
    void stir(HeadlessClient& player);
    /// Destroys the victim's ship as a shot of the killer would, whatever shields it.
    void kill(const GameClient& victim, const GameClient& killer);
    /// Gives the ship a loadout at once, such as "Turbo,Shield,Phaser,Mine,Burst".
    void equip(const GameClient& player, const std::string& loadout);
    /// As a password would.
    void setRole(const GameClient& player, ClientRole role);

protected:
    const GameSettingsPtr& sharedSettings() const { return mSettings; }
    /// Whether the ship that a connected player sees is the one that the server has for him now.
    bool isFlying(const GameClient& player) const;

private:
    template <typename T>
    static T& require(T* pointer, const char* problem)
    {
        if (!pointer)
            throw std::runtime_error(problem);
        return *pointer;
    }

    bool waitForAnswer(HeadlessClient& player, U32 limitMs = DefaultWaitMs);
    HeadlessClient& finishJoining(HeadlessClient& player, S32 team);

    ManualClock mClock;
    LogCapture mLog;
    ScratchFolder mFolder;
    GameSettingsPtr mSettings;
    Vector<HeadlessClient*> mClients;  ///< Owned by the GameManager.
    Vector<std::function<void()>> mTickActions;
};

class GameTest : public ::testing::Test, public GameFixture
{};

}  // namespace Vorn::Test
