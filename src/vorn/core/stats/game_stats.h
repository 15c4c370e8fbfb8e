/// The record of one finished game, as it is sent to the master server and stored in the statistics database.
#pragma once

#include "qor/crypto/nonce.h"
#include "vorn/core/base/types.h"
#include "vorn/core/catalog/module_info.h"
#include "vorn/core/catalog/weapon_info.h"

#include <string>

namespace Vorn {

class Statistics;

struct WeaponStats
{
    WeaponType weaponType = WeaponPhaser;
    U32 shots = 0;
    U32 hits = 0;
    U32 hitBy = 0;
};

struct ModuleStats
{
    ShipModule shipModule = ModuleShield;
    U32 seconds = 0;
};

struct LoadoutStats
{
    U32 loadoutHash = 0;
};

struct PlayerStats
{
    std::string name;
    Qor::Nonce nonce;
    bool isAuthenticated = false;
    bool isRobot = false;
    bool isAdmin = false;
    bool isLevelChanger = false;
    bool isHosting = false;
    char gameResult = 0;
    S32 points = 0;
    U32 switchedTeamCount = 0;

    // From here on, what makePlayerStats() fills in
    U32 kills = 0;
    U32 deaths = 0;
    U32 suicides = 0;
    U32 fratricides = 0;
    U32 turretKills = 0;
    U32 ffKills = 0;
    U32 asteroidKills = 0;
    U32 turretsEngineered = 0;
    U32 ffsEngineered = 0;
    U32 telsEngineered = 0;
    U32 flagPickup = 0;
    U32 flagDrop = 0;
    U32 flagReturn = 0;
    U32 flagScore = 0;
    U32 crashedIntoAsteroid = 0;
    U32 changedLoadout = 0;
    U32 teleport = 0;
    U32 distTraveled = 0;
    U32 playTime = 0;  ///< In seconds.
    Vector<WeaponStats> weaponStats;
    Vector<ModuleStats> moduleStats;
    Vector<LoadoutStats> loadoutStats;
};

struct TeamStats
{
    U32 intColor = 0;      ///< 0xBBGGRR
    std::string hexColor;  ///< The same colour as "RRGGBB".
    std::string name;
    S32 score = 0;
    char gameResult = 0;
    Vector<PlayerStats> playerStats;
};

struct GameStats
{
    // These three are not part of the stored form.
    std::string serverName;
    std::string serverIp;
    S32 cs_protocol_version = 0;

    S32 build_version = 0;
    std::string gameType;
    std::string levelName;
    bool isOfficial = false;
    bool isTesting = false;
    bool isTeamGame = false;
    S32 playerCount = 0;
    U32 duration = 0;  ///< In seconds.
    Vector<TeamStats> teamStats;
};

struct VersionedGameStats
{
    static constexpr U8 CurrentVersion = 3;

    U8 version = CurrentVersion;
    bool valid = false;  ///< Set by the reader; a record that is not valid must be ignored.
    GameStats gameStats;

    /// The stored form, under the names that make the record an argument of a remote call.
    void write(BitStream* stream) const;
    void read(BitStream* stream);
};

/// A record holding this game's counters; who the player is and what he scored is left to the caller.
PlayerStats makePlayerStats(const Statistics& statistics);

/// 'W', 'L', 'T' for a shared first place, or 'X' when there was nobody to compete with.
char getGameResultLetter(S32 count, S32 topScore, S32 secondScore, S32 ownScore, bool isFirst);

/// Sorts the teams (outside team games, the players) from best to worst, and fills in their result letters.
void computeGameResults(GameStats& stats);

/// Always writes the current version. Something must precede the record in the stream, as a remote call's id does:
/// at position 0 the checksum covers the 64 bits behind the record, and holds only if they exist and are zero.
void writeVersionedGameStats(BitStream& stream, const VersionedGameStats& stats);

/// Reads any version up to the current one, from the bit position at which it was written.
void readVersionedGameStats(BitStream& stream, VersionedGameStats& stats);

}  // namespace Vorn
