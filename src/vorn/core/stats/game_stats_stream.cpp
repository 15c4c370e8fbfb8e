// The stored form of a game's statistics. Only the current version is written, but all are read.
#include "qor/rpc/marshal.h"
#include "qor/stream/bit_stream.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/stats/compressed_numbers.h"
#include "vorn/core/stats/game_stats.h"

#include <span>

namespace Vorn {

namespace {

/// Each version is named after what it brought. Version 0 has fixed-width counts and no checksum.
enum Version : U8
{
    WithCompressedCounts = 1,
    WithLoadoutHashes = 2,
    WithObjectCounts = 3,
};
// Raising CurrentVersion alone stops the build here, because a new version also needs its own name
// above and a branch in the readers for the fields it brings.
static_assert(VersionedGameStats::CurrentVersion == WithObjectCounts);

constexpr U8 TypeBits = 8;
constexpr U8 ColorBits = 24;
constexpr U8 FixedCountBits = 16;
constexpr U8 FixedTeamSwitchBits = 8;
constexpr U8 ScoreBits = 32;
constexpr U8 BuildBits = 32;
constexpr U8 ChecksumBits = 32;
constexpr U8 ChecksumWordBits = 64;

// A player's fields, in the runs in which they are stored
using Count = U32 PlayerStats::*;
// The order within each of these arrays is the order in the stream, for writing and reading alike.
// Adding, removing or moving an entry changes the stored form, so existing records would be
// misread without a new version.
constexpr Count CombatCounts[] = {&PlayerStats::kills, &PlayerStats::deaths, &PlayerStats::suicides,
                                  &PlayerStats::switchedTeamCount};
constexpr Count EventCounts[] = {
    &PlayerStats::fratricides,    &PlayerStats::flagPickup, &PlayerStats::flagDrop,
    &PlayerStats::flagReturn,     &PlayerStats::flagScore,  &PlayerStats::crashedIntoAsteroid,
    &PlayerStats::changedLoadout, &PlayerStats::teleport,   &PlayerStats::playTime};
// These came with version 3 and stand at the very end of a player, so the reader can simply stop
// before them in older records.
constexpr Count ObjectCounts[] = {&PlayerStats::turretKills,   &PlayerStats::ffKills,
                                  &PlayerStats::asteroidKills, &PlayerStats::turretsEngineered,
                                  &PlayerStats::ffsEngineered, &PlayerStats::telsEngineered,
                                  &PlayerStats::distTraveled};
// isAuthenticated decides whether a nonce follows, so the flags have to come before it in the
// stream.
constexpr bool PlayerStats::*RoleFlags[] = {&PlayerStats::isRobot, &PlayerStats::isAdmin, &PlayerStats::isLevelChanger,
                                            &PlayerStats::isHosting, &PlayerStats::isAuthenticated};

/// Sums `start` bits from position `length` on, which is not the record but only its tail. The two were swapped
/// when the format was made, and the master server checks the same sum.
U32 computeStatsChecksum(BitStream& stream, U32 start, U32 length)
{
    // The position is put back at the end, so that the caller goes on right behind the record. For
    // a record from bit 40 up to bit 1040, start is 40 and length is 1000, so bits 1000 to 1039
    // are summed.
    const U32 resumeAt = stream.getBitPosition();
    stream.setBitPosition(length);

    U64 sum = start;
    // Whole 64-bit words are taken while more than 64 bits remain, which leaves 1 to 64 for the
    // last read. A start of 100 gives one read of 64 bits and one of 36.
    U32 remaining = start == 0 ? ChecksumWordBits : start;
    for (; remaining > ChecksumWordBits; remaining -= ChecksumWordBits)
        sum += stream.readInt64(ChecksumWordBits);
    sum += stream.readInt64(static_cast<U8>(remaining));

    stream.setBitPosition(resumeAt);
    // Folds the sum to 32 bits by adding its two halves; a carry out of that addition is dropped.
    return static_cast<U32>(sum >> ChecksumBits) + static_cast<U32>(sum);
}

void writeCounts(BitStream& stream, const PlayerStats& player, std::span<const Count> counts)
{
    for (Count count : counts)
        writeCompressedU32(stream, player.*count);
}

void readCounts(BitStream& stream, PlayerStats& player, std::span<const Count> counts)
{
    for (Count count : counts)
        player.*count = readCompressedU32(stream);
}

void writeWeapon(BitStream& stream, const WeaponStats& weapon)
{
    stream.writeInt(weapon.weaponType, TypeBits);
    writeCompressedU32(stream, weapon.shots);
    writeCompressedU32(stream, weapon.hits);
    writeCompressedU32(stream, weapon.hitBy);
}

/// A weapon or module number. One that names none would later index the catalogue, so it spoils the record.
template <typename Type>
Type readType(BitStream& stream, Type count)
{
    const auto type = static_cast<Type>(stream.readInt(TypeBits));
    // Valid numbers run from 0 to count - 1. Reading goes on after the error, and
    // readVersionedGameStats() rejects the record later through isValid().
    if (type >= count)
        stream.setError();
    return type;
}

void readWeapon(BitStream& stream, WeaponStats& weapon, U8 version)
{
    weapon.weaponType = readType(stream, WeaponCount);
    // Version 0 stores no hitBy, so reading one here would eat into the next field.
    if (version < WithCompressedCounts) {
        weapon.shots = stream.readInt(FixedCountBits);
        weapon.hits = stream.readInt(FixedCountBits);
        return;
    }
    weapon.shots = readCompressedU32(stream);
    weapon.hits = readCompressedU32(stream);
    weapon.hitBy = readCompressedU32(stream);
}

// Nothing in the stream names a field, so this order must match readPlayer() and
// readCompressedFields() exactly; one field out of step shifts everything behind it.
void writePlayer(BitStream& stream, const PlayerStats& player)
{
    stream.writeString(player.name);
    writeCompressedS32(stream, player.points);
    writeCounts(stream, player, CombatCounts);
    for (auto flag : RoleFlags)
        stream.writeFlag(player.*flag);
    // readCompressedFields() makes the same test on the flag it has just read, so both sides agree
    // on whether a nonce is there.
    if (player.isAuthenticated)
        player.nonce.write(&stream);
    writeCounts(stream, player, EventCounts);

    writeVector(&stream, player.moduleStats, [&](const ModuleStats& module) {
        stream.writeInt(module.shipModule, TypeBits);
        writeCompressedU32(stream, module.seconds);
    });
    writeVector(&stream, player.loadoutStats,
                [&](const LoadoutStats& loadout) { writeCompressedU32(stream, loadout.loadoutHash); });
    writeVector(&stream, player.weaponStats, [&](const WeaponStats& weapon) { writeWeapon(stream, weapon); });
    writeCounts(stream, player, ObjectCounts);
}

// Version 0 stores only three role flags, and a nonce for every player. It has no isHosting,
// isAuthenticated, event counts or modules, so these are left untouched.
void readFixedWidthFields(BitStream& stream, PlayerStats& player)
{
    player.points = stream.readSignedInt(ScoreBits);
    player.kills = stream.readInt(FixedCountBits);
    player.deaths = stream.readInt(FixedCountBits);
    player.suicides = stream.readInt(FixedCountBits);
    player.switchedTeamCount = stream.readInt(FixedTeamSwitchBits);
    player.isRobot = stream.readFlag();
    player.isAdmin = stream.readFlag();
    player.isLevelChanger = stream.readFlag();
    player.nonce.read(&stream);
}

void readCompressedFields(BitStream& stream, PlayerStats& player)
{
    player.points = readCompressedS32(stream);
    readCounts(stream, player, CombatCounts);
    for (auto flag : RoleFlags)
        player.*flag = stream.readFlag();
    if (player.isAuthenticated)
        player.nonce.read(&stream);
    readCounts(stream, player, EventCounts);

    readVector(&stream, player.moduleStats, [&](ModuleStats& module) {
        module.shipModule = readType(stream, ModuleCount);
        module.seconds = readCompressedU32(stream);
    });
}

void readPlayer(BitStream& stream, PlayerStats& player, U8 version)
{
    player.name = stream.readString();
    if (version < WithCompressedCounts)
        readFixedWidthFields(stream, player);
    else
        readCompressedFields(stream, player);

    // Before version 2 an entry has no content of its own, but the list must still be read to
    // reach the weapons behind it.
    readVector(&stream, player.loadoutStats, [&](LoadoutStats& loadout) {
        if (version >= WithLoadoutHashes)
            loadout.loadoutHash = readCompressedU32(stream);
    });
    readVector(&stream, player.weaponStats, [&](WeaponStats& weapon) { readWeapon(stream, weapon, version); });
    if (version >= WithObjectCounts)
        readCounts(stream, player, ObjectCounts);
}

// Neither hexColor nor a gameResult is stored. readTeam() derives the colour string again, while
// the letters need computeGameResults() after reading.
void writeTeam(BitStream& stream, const TeamStats& team)
{
    stream.writeString(team.name);
    stream.writeSignedInt(team.score, ScoreBits);
    stream.writeInt(team.intColor, ColorBits);
    writeVector(&stream, team.playerStats, [&](const PlayerStats& player) { writePlayer(stream, player); });
}

std::string toHexColor(U32 packed)
{
    // The lowest byte is red and comes first in the string, so 0x0080FF gives "FF8000".
    return formatString("%02X%02X%02X", packed & U8Max, packed >> 8 & U8Max, packed >> 16 & U8Max);
}

void readTeam(BitStream& stream, TeamStats& team, U8 version)
{
    team.name = stream.readString();
    team.score = stream.readSignedInt(ScoreBits);
    team.intColor = stream.readInt(ColorBits);
    team.hexColor = toHexColor(team.intColor);
    readVector(&stream, team.playerStats, [&](PlayerStats& player) { readPlayer(stream, player, version); });
}

void writeGame(BitStream& stream, const GameStats& game)
{
    stream.writeFlag(game.isOfficial);
    writeCompressedU32(stream, game.duration);
    stream.writeFlag(game.isTesting);
    stream.writeSignedInt(game.build_version, BuildBits);
    stream.writeFlag(game.isTeamGame);
    stream.writeString(game.gameType);
    stream.writeString(game.levelName);
    writeVector(&stream, game.teamStats, [&](const TeamStats& team) { writeTeam(stream, team); });
}

GameStats readGame(BitStream& stream, U8 version)
{
    GameStats game;
    game.isOfficial = stream.readFlag();
    if (version < WithCompressedCounts) {
        stream.readInt(FixedCountBits);  // a player count; the players themselves are counted instead
        game.duration = stream.readInt(FixedCountBits);
    } else {
        game.duration = readCompressedU32(stream);
        game.isTesting = stream.readFlag();
        game.build_version = stream.readSignedInt(BuildBits);
    }
    game.isTeamGame = stream.readFlag();
    game.gameType = stream.readString();
    game.levelName = stream.readString();
    readVector(&stream, game.teamStats, [&](TeamStats& team) { readTeam(stream, team, version); });

    // writeGame() stores no player count, so it is summed over the teams here, robots included.
    for (const TeamStats& team : game.teamStats)
        game.playerCount += team.playerStats.size();
    return game;
}

bool readAndVerifyChecksum(BitStream& stream, U32 start)
{
    // The sum must be taken while the position is still at the end of the record, before the
    // checksum itself is read. The stream is tested last, so that an error raised by these reads
    // also fails the record.
    const U32 expected = computeStatsChecksum(stream, start, stream.getBitPosition() - start);
    return stream.readInt(ChecksumBits) == expected && stream.isValid();
}

}  // namespace

void writeVersionedGameStats(BitStream& stream, const VersionedGameStats& stats)
{
    // Taken before the version byte, so that the length includes it. The reader takes its start at
    // the same point; as start seeds the sum and sets its range, both sides must use the same bit
    // position.
    const U32 start = stream.getBitPosition();
    stream.writeU8(VersionedGameStats::CurrentVersion);
    writeGame(stream, stats.gameStats);
    stream.writeInt(computeStatsChecksum(stream, start, stream.getBitPosition() - start), ChecksumBits);
}

void readVersionedGameStats(BitStream& stream, VersionedGameStats& stats)
{
    const U32 start = stream.getBitPosition();
    // Cleared first, so that each early way out leaves the record invalid. For a version above the
    // current one, gameStats keeps its old content and nothing behind the version byte is read.
    stats.valid = false;
    stream.readU8(&stats.version);
    if (stats.version > VersionedGameStats::CurrentVersion)
        return;

    stats.gameStats = readGame(stream, stats.version);
    // A record without teams is rejected even if it reads without error. Version 0 has no
    // checksum, so it is accepted on the state of the stream alone.
    if (stream.isValid() && !stats.gameStats.teamStats.empty())
        stats.valid = stats.version < WithCompressedCounts || readAndVerifyChecksum(stream, start);
}

void VersionedGameStats::write(BitStream* stream) const
{
    writeVersionedGameStats(*stream, *this);
}

void VersionedGameStats::read(BitStream* stream)
{
    readVersionedGameStats(*stream, *this);
}

}  // namespace Vorn
