/*
 * Pins down how a finished game is stored as bits and how its teams and players are ranked.
 * makeGame() builds a sample game, store() writes it from bit RecordStart on, and load() reads
 * from that same bit, so both have to agree on the offset. The record tests compare the bytes with
 * StoredForms or damage them by cutting and bit flips, then look at the valid flag that load()
 * returns. The number coding and computeGameResults() are tested apart from the record.
 */
#include "vorn/core/stats/game_stats.h"

#include "qor/stream/bit_stream.h"
#include "vorn/core/stats/compressed_numbers.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

using Bytes = std::vector<U8>;

/// Far enough into the stream for the checksum to span two words.
constexpr U32 RecordStart = 70;
// Size of the checksum at the end of a record; the bit-flip test takes it off the end position.
constexpr U32 ChecksumBits = 32;

/// makeGame() in each version. Its names are ones that the string coding stores as plain bytes.
const char* const StoredForms[] = {
    "000000000000000000c004002c81080c272230fc1980c07064ffffffff3f60400002c38580ffffff01002c010200030a101820283038"
    "400808387000000000",
    "000000000000000040c0b0040000b49400004460381181e1cf00048623fbffffffff01030210182e1cf0805802000016784006080c10"
    "14181c204c70c1061f8c70c20a2fcc1050704340c0c10e7e58868c9407",
    "000000000000000080c0b0040000b49400004460381181e1cf00048623fbffffffff01030210182e1cf0805802000016784006080c10"
    "14181c204c70c1061f8c70c20a2fcc10507043404523010001073bf8a19a0a0f1e",
    "0000000000000000c0c0b0040000b49400004460381181e1cf00048623fbffffffff01030210182e1cf0805802000016784006080c10"
    "14181c204c70c1061f8c70c20a2fcc10507043404523010001073bf86188239678628a2bb6087d6bb003",
};

GameStats makeGame()
{
    PlayerStats player;
    player.name = "Å";
    player.nonce = Qor::Nonce(Vector<U8>{1, 2, 3, 4, 5, 6, 7, 8});
    player.isAdmin = player.isAuthenticated = true;
    player.points = -128;
    player.kills = 1;
    // Larger than 255, so a coding that kept just one byte of it would be noticed.
    player.deaths = 300;

    // Counting up gives each field a number of its own, from 2 for suicides to 12 for playTime, so
    // two fields swapped in the record show up as a difference. The order of this list is tied to
    // StoredForms: reordering it changes the expected bytes.
    U32 next = 2;
    for (U32* count : {&player.suicides, &player.switchedTeamCount, &player.fratricides, &player.flagPickup,
                       &player.flagDrop, &player.flagReturn, &player.flagScore, &player.crashedIntoAsteroid,
                       &player.changedLoadout, &player.teleport, &player.playTime})
        *count = next++;
    player.moduleStats = {{ModuleCloak, 13}};
    player.loadoutStats = {{0x12345}};
    player.weaponStats = {{WeaponSpyBug, 14, 0, 15}};
    // Continues after the 13, 14 and 15 used above, ending at 22 for distTraveled.
    next = 16;
    for (U32* count : {&player.turretKills, &player.ffKills, &player.asteroidKills, &player.turretsEngineered,
                       &player.ffsEngineered, &player.telsEngineered, &player.distTraveled})
        *count = next++;

    GameStats game;
    game.isOfficial = game.isTeamGame = true;
    game.duration = 600;
    game.build_version = 9517;
    game.gameType = "É";
    game.levelName = "ß";
    game.playerCount = 1;
    // The colour is given twice, as text and as a number whose lowest byte comes first: 0x0180FF
    // holds FF, 80, 01. The score of -3 makes this team lose in the last test.
    game.teamStats = {{0x0180FF, "FF8001", "Ñ", -3, 0, {player}}};
    return game;
}

// Turns each pair of digits into one byte, so "c004" gives 0xC0 and 0x04. The text needs an even
// number of digits; a last single digit would become a byte by itself.
Bytes fromHex(std::string_view hex)
{
    Bytes bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        bytes.push_back(static_cast<U8>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

Bytes store(const GameStats& game, U32* endPosition = nullptr)
{
    // The vector starts out as zeros, which makes the bits ahead of RecordStart predictable and
    // lets whole buffers be compared.
    Bytes bytes(1000);
    BitStream stream(bytes.data(), bytes.size());
    stream.setBitPosition(RecordStart);
    writeVersionedGameStats(stream, {.gameStats = game});
    bytes.resize(stream.getBytePosition());
    // The end is counted from the start of the buffer, so it includes the RecordStart bits skipped
    // in front.
    if (endPosition)
        *endPosition = stream.getBitPosition();
    return bytes;
}

// Takes its own copy because the stream wants writable memory; callers can go on using their bytes
// for the next trial.
VersionedGameStats load(Bytes bytes)
{
    BitStream stream(bytes.data(), bytes.size());
    stream.setBitPosition(RecordStart);
    VersionedGameStats stats;
    readVersionedGameStats(stream, stats);
    return stats;
}

// Bits count from the lowest of each byte: bit 72 is the lowest bit of byte 9. Working on a copy
// means that each trial carries a single flip.
Bytes withBitFlipped(Bytes bytes, U32 bit)
{
    bytes[bit / 8] ^= 1 << bit % 8;
    return bytes;
}

TEST(GameStatsForm, WritesTheKnownBytes)
{
    // Writing is checked against the newest form alone; the older ones are only ever read.
    EXPECT_EQ(store(makeGame()), fromHex(StoredForms[3]));
}

// Walks from the newest version to the oldest and strips expected further at each step, so the
// order of the blocks matters. The lambda holds expected by reference and sees each change.
TEST(GameStatsForm, EachOlderVersionReadsAsTheGameWithoutWhatCameLater)
{
    GameStats expected = makeGame();
    PlayerStats& player = expected.teamStats[0].playerStats[0];
    const auto expectVersion = [&](U8 version) {
        // A U8 would be printed as a character, hence the int.
        SCOPED_TRACE(int(version));
        const VersionedGameStats stats = load(fromHex(StoredForms[version]));
        // Has to precede the lines that index teamStats[0]. On failure it leaves just this lambda,
        // so the remaining versions are still tried.
        ASSERT_TRUE(stats.valid);
        EXPECT_EQ(stats.version, version);
        // Storing both games again compares everything a record holds in one go.
        EXPECT_EQ(store(stats.gameStats), store(expected));
        EXPECT_EQ(stats.gameStats.playerCount, 1);
        EXPECT_EQ(stats.gameStats.teamStats[0].hexColor, "FF8001");
        EXPECT_EQ(stats.gameStats.teamStats[0].playerStats[0].nonce, player.nonce);
    };
    expectVersion(3);

    player.turretKills = player.ffKills = player.asteroidKills = player.distTraveled = 0;
    player.turretsEngineered = player.ffsEngineered = player.telsEngineered = 0;
    expectVersion(2);

    // Version 1 still yields the loadout entry, but with a hash of 0.
    player.loadoutStats[0].loadoutHash = 0;
    expectVersion(1);

    // Suicides and switchedTeamCount keep their 2 and 3, as version 0 already has them.
    expected.build_version = 0;
    player.isAuthenticated = false;
    player.fratricides = player.flagPickup = player.flagDrop = player.flagReturn = player.flagScore = 0;
    player.crashedIntoAsteroid = player.changedLoadout = player.teleport = player.playTime = 0;
    player.moduleStats.clear();
    player.weaponStats[0].hitBy = 0;
    expectVersion(0);
}

TEST(GameStatsForm, RefusesARecordThatIsCutAnywhere)
{
    for (const char* form : StoredForms) {
        // Drops a byte before each load, so the intact record is not tried. 70 / 8 is 8, so the
        // last trial has 8 bytes, or 64 bits, and ends before the record would even begin.
        for (Bytes bytes = fromHex(form); bytes.size() > RecordStart / 8;) {
            bytes.pop_back();
            EXPECT_FALSE(load(bytes).valid) << bytes.size() << " bytes of " << form;
        }
    }
}

TEST(GameStatsForm, SurvivesAnyFlippedBitAndRefusesThoseUnderTheChecksum)
{
    U32 end = 0;
    const Bytes bytes = store(makeGame(), &end);
    const U32 firstCoveredBit = end - ChecksumBits - RecordStart;

    // Flips below firstCoveredBit may load as valid or not; there the test asks only that load()
    // copes with them. From that bit on, the checksum's own bits included, each flip must be
    // refused.
    for (U32 bit = RecordStart; bit < end; bit++) {
        const bool accepted = load(withBitFlipped(bytes, bit)).valid;
        EXPECT_FALSE(accepted && bit >= firstCoveredBit) << "bit " << bit;
    }
}

TEST(GameStatsForm, RefusesANewerVersionAnUnknownWeaponAndAGameWithoutTeams)
{
    // The version comes first in the record. Its third bit is worth 4, which turns version 3 into
    // 7.
    EXPECT_FALSE(load(withBitFlipped(store(makeGame()), RecordStart + 2)).valid);

    GameStats game = makeGame();
    // WeaponCount is one past the last real weapon. store() writes it without complaint, so the
    // refusal has to come from reading.
    game.teamStats[0].playerStats[0].weaponStats[0].weaponType = WeaponCount;
    EXPECT_FALSE(load(store(game)).valid);

    // Also removes the player with the bad weapon, leaving the lack of teams as the reason for the
    // refusal.
    game.teamStats.clear();
    EXPECT_FALSE(load(store(game)).valid);
}

TEST(CompressedNumbers, ComeBackUnchangedFromOneTenOrThirtyFourBits)
{
    Vector<S32> values = {S32Min, S32Max};
    // The range crosses the points where the size changes: -129 to -128, 128 to 129 and 255 to
    // 256.
    for (S32 value = -200; value < 400; value++)
        values.push_back(value);

    for (S32 value : values) {
        SCOPED_TRACE(value);
        BitStream stream;
        writeCompressedS32(stream, value);
        const U32 signedBits = stream.getBitPosition();
        writeCompressedU32(stream, U32(value));

        // The two codings differ in what counts as small. 200 takes 34 bits signed but 10
        // unsigned, while -1 takes 10 signed and 34 unsigned, where it becomes 4294967295.
        EXPECT_EQ(signedBits, value == 0 ? 1u : value >= -128 && value <= 128 ? 10u : 34u);
        EXPECT_EQ(stream.getBitPosition() - signedBits, value == 0 ? 1u : U32(value) < 256 ? 10u : 34u);
        stream.setBitPosition(0);
        EXPECT_EQ(readCompressedS32(stream), value);
        EXPECT_EQ(readCompressedU32(stream), U32(value));
    }
}

TEST(GameResults, PlayersAreRankedOutsideTeamGames)
{
    // Letters are listed in the order that computeGameResults() leaves the players in, best first:
    // 3, 5, 5 becomes 5, 5, 3 and so "TTL". A lone player gets X, as there was nobody to beat.
    const std::pair<Vector<S32>, std::string> cases[] = {
        {{7}, "X"}, {{3, 5, 5}, "TTL"}, {{4, 5, 4}, "WLL"}, {{-1, 0}, "WL"}, {{}, ""},
    };
    for (const auto& [scores, expected] : cases) {
        GameStats game;
        TeamStats& team = game.teamStats.emplace_back();
        for (S32 score : scores)
            team.playerStats.emplace_back().points = score;

        computeGameResults(game);

        std::string letters;
        for (const PlayerStats& player : team.playerStats)
            letters += player.gameResult;
        EXPECT_EQ(letters, expected);
        // In such a game the team itself gets no result.
        EXPECT_EQ(team.gameResult, 0);
    }
}

TEST(GameResults, PlayersShareTheResultOfTheirTeam)
{
    GameStats game = makeGame();
    // The highest points in the game, yet this player loses: the team's score decides.
    game.teamStats[0].playerStats[0].points = 100;
    TeamStats& winners = game.teamStats.emplace_back();
    winners.name = "Winners";
    winners.playerStats.emplace_back();

    computeGameResults(game);

    // The winners were added second and have moved to the front. The reference winners still names
    // the second slot, so the checks go by index.
    EXPECT_EQ(game.teamStats[0].name, "Winners");
    EXPECT_EQ(game.teamStats[0].playerStats[0].gameResult, 'W');
    EXPECT_EQ(game.teamStats[1].playerStats[0].gameResult, 'L');
}

}  // namespace
}  // namespace Vorn
