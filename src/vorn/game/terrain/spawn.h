#pragma once

#include "vorn/core/base/timer.h"
#include "vorn/game/world/item.h"

namespace Vorn {

/// A marker at which something enters the game.
class AbstractSpawn : public PointObject
{
public:
    /// The default spawn time of a class that has none.
    static constexpr S32 NoSpawnTime = -1;

    /// In seconds.
    S32 getSpawnTime() const { return mSpawnTime; }
    /// Restarts the countdown, or stops it for a time of 0 or less.
    virtual void setSpawnTime(S32 seconds);
    /// For the editor; leaves the countdown alone.
    void setSpawnTimeSeconds(S32 seconds) { mSpawnTime = seconds; }
    virtual S32 getDefaultRespawnTime() const = 0;
    /// In milliseconds.
    U32 getTimeUntilSpawn() const { return mSpawnTimer.getCurrent(); }

    /// Reads the position and an optional spawn time.
    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;

    void renderDock() override { renderEditor(1, false); }
    F32 getEditorRadius(F32 currentScale) const override;
    void fillAttributesVectors(Vector<std::string>& keys, Vector<std::string>& values) const override;

protected:
    AbstractSpawn(U8 typeNumber, const Point& pos, S32 seconds);

    /// For the classes whose line has a team before the position.
    bool processTeamAndArguments(S32 argc, const char** argv, Game* game);
    std::string toTeamLevelCode() const;

    Timer mSpawnTimer;

private:
    S32 mSpawnTime = 0;
};

/// Where the ships of a team start. Clients are never sent one.
class Spawn : public AbstractSpawn
{
public:
    QOR_DECLARE_CLASS(Spawn);

    explicit Spawn(const Point& pos = {});
    Spawn* clone() const override;

    S32 getDefaultRespawnTime() const override { return NoSpawnTime; }
    bool isAtRest() const override { return true; }

    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override { return toTeamLevelCode(); }

    void renderEditor(F32 currentScale, bool snappingToWallCorners) override;
    const char* getOnScreenName() const override { return "Spawn"; }
    const char* getPrettyNamePlural() const override { return "Spawn Points"; }
    const char* getOnDockName() const override { return "Spawn"; }
    const char* getEditorHelpString() const override;
};

/// A spawn point that puts an item into play each time its countdown runs out on the server.
class ItemSpawn : public AbstractSpawn
{
public:
    static constexpr S32 DefaultSpawnTime = 30;

    S32 getDefaultRespawnTime() const override { return DefaultSpawnTime; }

    void setSpawnTime(S32 seconds) override;
    /// Counts down, and spawns when the countdown has run out and the game has room for what it makes; until then
    /// the spawn is due, and it comes in the first tick that has room.
    void idle(IdleCallPath path) override;
    /// Restarts the countdown; subclasses add their item, and give the one that they made for it, if any. The spawn
    /// point must be in a game.
    virtual QbObject* spawn();
    /// The type of what `spawn` makes, whose room in play it waits for.
    virtual U8 getMadeTypeNumber() const = 0;
    /// Whether the game, and the script that the spawn counts for, if any, have room for what it makes.
    bool hasRoomForWhatItMakes() const;

protected:
    using AbstractSpawn::AbstractSpawn;

private:
    bool mIsSpawnDue = false;
};

/// Launches asteroids. Clients get a ghost of it, so that they can show the countdown.
class AsteroidSpawn : public ItemSpawn
{
public:
    QOR_DECLARE_CLASS(AsteroidSpawn);

    explicit AsteroidSpawn(const Point& pos = {}, S32 seconds = DefaultSpawnTime);
    AsteroidSpawn* clone() const override;

    void setSpawnTime(S32 seconds) override;
    QbObject* spawn() override;
    U8 getMadeTypeNumber() const override;

    void onGhostAvailable(GhostConnection* connection) override;
    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;
    QOR_DECLARE_RPC(s2cSetTimeUntilSpawn, (S32 milliseconds));

    void renderLayer(S32 layerIndex) override;
    void renderEditor(F32 currentScale, bool snappingToWallCorners) override;
    const char* getOnScreenName() const override { return "AsteroidSpawn"; }
    const char* getPrettyNamePlural() const override { return "Asteroid Spawn Points"; }
    const char* getOnDockName() const override { return "ASP"; }
    const char* getEditorHelpString() const override { return "Periodically spawns a new asteroid."; }

private:
    static constexpr U32 InitialMask = 0x4;

    void sendCountdown();
};

/// Where a team's flags, or the soccer ball, return to. In Nexus games it also releases flags. Clients are never sent
/// one.
class FlagSpawn : public ItemSpawn
{
public:
    QOR_DECLARE_CLASS(FlagSpawn);

    /// `AnyTeam` leaves it neutral.
    explicit FlagSpawn(const Point& pos = {}, S32 seconds = DefaultSpawnTime, S32 team = AnyTeam);
    FlagSpawn* clone() const override;

    QbObject* spawn() override;
    U8 getMadeTypeNumber() const override { return FlagTypeNumber; }

    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;

    void renderEditor(F32 currentScale, bool snappingToWallCorners) override;
    const char* getOnScreenName() const override { return "FlagSpawn"; }
    const char* getPrettyNamePlural() const override { return "Flag Spawn points"; }
    const char* getOnDockName() const override { return "FlagSpawn"; }
    const char* getEditorHelpString() const override;
};

}  // namespace Vorn
