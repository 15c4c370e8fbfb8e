/// The running record of one player's play, which the server's objects count into as things happen.
/// Per-game counters start again with every game; career totals last as long as the record.
#pragma once

#include "vorn/core/base/types.h"
#include "vorn/core/catalog/module_info.h"
#include "vorn/core/catalog/weapon_info.h"

#include <array>

namespace Vorn {

/// The per-game counters that have no rules of their own: whoever sees the event adds to them directly.
struct EventCounters
{
    U32 mFlagPickup = 0;
    U32 mFlagDrop = 0;
    U32 mFlagReturn = 0;
    U32 mFlagScore = 0;
    U32 mTurretsKilled = 0;
    U32 mFFsKilled = 0;
    U32 mAsteroidsKilled = 0;
    U32 mCrashedIntoAsteroid = 0;
    U32 mChangedLoadout = 0;
    U32 mTeleport = 0;
    U32 mPlayTime = 0;  ///< Milliseconds of moves applied to the player's ship.
    U32 mTurretsEngineered = 0;
    U32 mFFsEngineered = 0;
    U32 mTeleportersEngineered = 0;
};

class Statistics : public EventCounters
{
public:
    void countShot(WeaponType weapon);
    void countHit(WeaponType weapon);
    void countHitBy(WeaponType weapon);

    U32 getShots(WeaponType weapon) const;
    U32 getHits(WeaponType weapon) const;
    U32 getHitBy(WeaponType weapon) const;
    U32 getTotalShots() const;
    U32 getTotalHits() const;
    Vector<U32> getShotsVector() const;
    Vector<U32> getHitsVector() const;

    void addModuleUsed(ShipModule module, U32 milliseconds);
    U32 getModuleUsed(ShipModule module) const;

    void addKill(U32 killStreak);
    void addDeath();
    void addSuicide();
    void addFratricide();
    void addGamePlayed() { mGamesPlayed++; }

    U32 getKills() const { return mKills; }
    U32 getDeaths() const { return mDeaths; }
    U32 getSuicides() const { return mSuicides; }
    U32 getFratricides() const { return mFratricides; }
    U32 getLongestKillStreak() const { return mLongestKillStreak; }

    void addLoadout(U32 summary) { mLoadouts.push_back(summary); }
    const Vector<U32>& getLoadouts() const { return mLoadouts; }

    void addDistanceTravelled(F32 distance);
    /// In tens of world units.
    U32 getDistanceTravelled() const;

    /// Over the whole career: 1 for a player who only kills, -1 for one who only dies. Suicides are not deaths.
    F32 getCalculatedRating() const;

    /// Starts a new game, keeping the career totals.
    void resetStatistics();

private:
    using WeaponCounts = std::array<U32, WeaponCount>;

    // This game
    WeaponCounts mShots{};
    WeaponCounts mHits{};
    WeaponCounts mHitBy{};
    std::array<U32, ModuleCount> mModuleUsedTime{};
    U32 mKills = 0;
    U32 mDeaths = 0;
    U32 mSuicides = 0;
    U32 mFratricides = 0;
    U64 mDist = 0;
    Vector<U32> mLoadouts;

    // Career
    U32 mTotalKills = 0;
    U32 mTotalFratricides = 0;
    U32 mTotalDeaths = 0;
    U32 mTotalSuicides = 0;
    U32 mGamesPlayed = 0;
    U32 mLongestKillStreak = 0;
};

}  // namespace Vorn
