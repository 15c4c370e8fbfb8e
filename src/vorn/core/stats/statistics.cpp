/*
 * Keeps a player's counts in fixed arrays indexed by weapon or module, and in plain counters for
 * kills, deaths and distance. Kills, deaths, suicides and fratricides are each added twice, to a
 * counter for this game and to a career total, so a reset can clear the first and leave the second
 * for the rating. Callers pass enum values, which are checked before they index an array.
 */
#include "vorn/core/stats/statistics.h"

#include "vorn/core/base/math_utils.h"

#include <algorithm>
#include <numeric>

namespace Vorn {

namespace {

/// Distance is summed in whole ticks, because a float would stop growing by such small steps.
constexpr F32 DistanceTicksPerUnit = 10000;
constexpr U64 DistanceTicksPerReportedUnit = 100000;

S32 checked(WeaponType weapon)
{
    QOR_ASSERT(weapon >= 0 && weapon < WeaponCount, "Out of range");
    return weapon;
}

S32 checked(ShipModule module)
{
    QOR_ASSERT(module >= 0 && module < ModuleCount, "ShipModule out of range");
    return module;
}

}  // namespace

void Statistics::countShot(WeaponType weapon)
{
    mShots[checked(weapon)]++;
}

void Statistics::countHit(WeaponType weapon)
{
    mHits[checked(weapon)]++;
}

void Statistics::countHitBy(WeaponType weapon)
{
    mHitBy[checked(weapon)]++;
}

U32 Statistics::getShots(WeaponType weapon) const
{
    return mShots[checked(weapon)];
}

U32 Statistics::getHits(WeaponType weapon) const
{
    return mHits[checked(weapon)];
}

U32 Statistics::getHitBy(WeaponType weapon) const
{
    return mHitBy[checked(weapon)];
}

U32 Statistics::getTotalShots() const
{
    // The sum has the element type, U32, so it would wrap beyond 32 bits.
    return std::reduce(mShots.begin(), mShots.end());
}

U32 Statistics::getTotalHits() const
{
    return std::reduce(mHits.begin(), mHits.end());
}

Vector<U32> Statistics::getShotsVector() const
{
    return Vector<U32>(mShots.begin(), mShots.end());
}

Vector<U32> Statistics::getHitsVector() const
{
    return Vector<U32>(mHits.begin(), mHits.end());
}

void Statistics::addModuleUsed(ShipModule module, U32 milliseconds)
{
    mModuleUsedTime[checked(module)] += milliseconds;
}

U32 Statistics::getModuleUsed(ShipModule module) const
{
    return mModuleUsedTime[checked(module)];
}

void Statistics::addKill(U32 killStreak)
{
    mKills++;
    mTotalKills++;
    mLongestKillStreak = std::max(mLongestKillStreak, killStreak);
}

void Statistics::addDeath()
{
    mDeaths++;
    mTotalDeaths++;
}

void Statistics::addSuicide()
{
    mSuicides++;
    mTotalSuicides++;
}

void Statistics::addFratricide()
{
    mFratricides++;
    mTotalFratricides++;
}

void Statistics::addDistanceTravelled(F32 distance)
{
    // Half a world unit adds 5000 ticks.
    mDist += saturatingCast<U64>(distance * DistanceTicksPerUnit);
}

U32 Statistics::getDistanceTravelled() const
{
    // Whole tens only: 25 units are 250000 ticks and give 2. The cap keeps the cast from wrapping.
    return static_cast<U32>(std::min<U64>(mDist / DistanceTicksPerReportedUnit, U32Max));
}

F32 Statistics::getCalculatedRating() const
{
    const S64 kills = mTotalKills;
    // Assumes that a suicide was also counted by addDeath, since addSuicide does not do that.
    // Signed 64-bit arithmetic lets the differences go below zero.
    const S64 deaths = static_cast<S64>(mTotalDeaths) - mTotalSuicides;
    // With 6 kills and 3 deaths, one of them a suicide, this is (6 - 2) / (6 + 2) = 0.5. The test
    // avoids dividing by zero for a new player.
    return kills + deaths == 0 ? 0 : static_cast<F32>(kills - deaths) / static_cast<F32>(kills + deaths);
}

void Statistics::resetStatistics()
{
    // Assigns only the base part, so a counter added to EventCounters is reset without a change
    // here.
    static_cast<EventCounters&>(*this) = {};
    mShots = mHits = mHitBy = {};
    mModuleUsedTime = {};
    mKills = mDeaths = mSuicides = mFratricides = 0;
    mDist = 0;
    mLoadouts.clear();
}

}  // namespace Vorn
