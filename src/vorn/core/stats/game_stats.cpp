/*
 * Turns the running counters of a Statistics object into a compact player record, and ranks the
 * competitors of a game. makePlayerStats() copies the plain counters and lets the gather functions
 * keep only the entries that hold something. computeGameResults() works on a filled GameStats,
 * sorting and lettering through rank(), so the scores must be in place before it is called.
 */
#include "vorn/core/stats/game_stats.h"

#include "vorn/core/stats/statistics.h"

namespace Vorn {

namespace {

constexpr U32 MsPerSecond = 1000;

Vector<WeaponStats> gatherWeapons(const Statistics& statistics)
{
    Vector<WeaponStats> weapons;
    for (S32 i = 0; i < WeaponCount; i++) {
        const auto type = static_cast<WeaponType>(i);
        const WeaponStats weapon{type, statistics.getShots(type), statistics.getHits(type), statistics.getHitBy(type)};
        // Being hit by a weapon is enough for an entry, even if the player never fired it.
        if (weapon.shots != 0 || weapon.hits != 0 || weapon.hitBy != 0)
            weapons.push_back(weapon);
    }
    return weapons;
}

Vector<ModuleStats> gatherModules(const Statistics& statistics)
{
    Vector<ModuleStats> modules;
    for (S32 i = 0; i < ModuleCount; i++) {
        const auto module = static_cast<ShipModule>(i);
        // The division drops the fraction, so 1999 ms counts as 1 second and a module used for 999
        // ms is left out.
        if (const U32 seconds = statistics.getModuleUsed(module) / MsPerSecond; seconds != 0)
            modules.push_back({module, seconds});
    }
    return modules;
}

Vector<LoadoutStats> gatherLoadouts(const Statistics& statistics)
{
    Vector<LoadoutStats> loadouts;
    for (U32 summary : statistics.getLoadouts())
        if (summary != 0)
            loadouts.push_back({summary});
    return loadouts;
}

template <typename Competitor>
void rank(Vector<Competitor>& competitors, S32 Competitor::*score)
{
    competitors.sort([score](const Competitor& a, const Competitor& b) { return a.*score > b.*score; });

    const S32 count = competitors.size();
    // After the sort the top score is at index 0 and the runner-up at 1. With a single competitor
    // the 0 has no effect, since the letter is 'X' anyway.
    const S32 secondScore = count > 1 ? competitors[1].*score : 0;
    for (S32 i = 0; i < count; i++)
        competitors[i].gameResult =
            getGameResultLetter(count, competitors[0].*score, secondScore, competitors[i].*score, i == 0);
}

}  // namespace

PlayerStats makePlayerStats(const Statistics& statistics)
{
    PlayerStats player;
    player.kills = statistics.getKills();
    player.deaths = statistics.getDeaths();
    player.suicides = statistics.getSuicides();
    player.fratricides = statistics.getFratricides();
    player.turretKills = statistics.mTurretsKilled;
    player.ffKills = statistics.mFFsKilled;
    player.asteroidKills = statistics.mAsteroidsKilled;
    player.turretsEngineered = statistics.mTurretsEngineered;
    player.ffsEngineered = statistics.mFFsEngineered;
    player.telsEngineered = statistics.mTeleportersEngineered;
    player.flagPickup = statistics.mFlagPickup;
    player.flagDrop = statistics.mFlagDrop;
    player.flagReturn = statistics.mFlagReturn;
    player.flagScore = statistics.mFlagScore;
    player.crashedIntoAsteroid = statistics.mCrashedIntoAsteroid;
    player.changedLoadout = statistics.mChangedLoadout;
    player.teleport = statistics.mTeleport;
    player.distTraveled = statistics.getDistanceTravelled();
    player.playTime = statistics.mPlayTime / MsPerSecond;
    player.weaponStats = gatherWeapons(statistics);
    player.moduleStats = gatherModules(statistics);
    player.loadoutStats = gatherLoadouts(statistics);
    return player;
}

char getGameResultLetter(S32 count, S32 topScore, S32 secondScore, S32 ownScore, bool isFirst)
{
    if (count == 1)
        return 'X';
    // The tie is tested before isFirst, as the first of two equals would otherwise win: scores 10,
    // 10, 4 give T, T, L, and 10, 4, 4 give W, L, L.
    if (topScore == secondScore && ownScore == topScore)
        return 'T';
    return isFirst ? 'W' : 'L';
}

void computeGameResults(GameStats& stats)
{
    if (!stats.isTeamGame) {
        // Players are compared only with those in the same team entry.
        for (TeamStats& team : stats.teamStats)
            rank(team.playerStats, &PlayerStats::points);
        return;
    }

    rank(stats.teamStats, &TeamStats::score);
    // Must follow rank(), which sets the team letters copied here. The order of the players within
    // a team stays as it was.
    for (TeamStats& team : stats.teamStats)
        for (PlayerStats& player : team.playerStats)
            player.gameResult = team.gameResult;
}

}  // namespace Vorn
