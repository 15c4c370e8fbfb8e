/*
 * Writes game statistics, achievements and levels into real SQLite files in a scratch folder and
 * reads them back with plain SQL. The fixture logs one fixed game, whose names are full of
 * characters that matter to SQL, and captures the log, since the writer reports its failures
 * there. Some tests go through the background insert threads and must wait for unfinished writes
 * before they look at the file. Others read through the writer's own select methods.
 */
#include "master/stats_database_writer.h"
#include "master/stats_logging.h"
#include "qor/base/string_table.h"
#include "support/core/scratch_folder.h"
#include "support/qor/log_capture.h"
#include "vorn/core/base/string_utils.h"

#include <gtest/gtest.h>

#include <thread>

namespace DbWriter {
namespace {

using namespace Vorn;

// Holds a quote, a double quote, a letter outside ASCII, a printf conversion and the end of an SQL
// statement. It has to come back from the database unchanged.
const std::string AwkwardName = "O'Né\"il 100%s'); DROP TABLE server; --";

PlayerStats makePlayer(const std::string& name, S32 points)
{
    PlayerStats player;
    player.name = name;
    player.points = points;
    // The phaser has no shots or hits and leaves no row in stats_player_shots; only the Spy Bug's
    // 5 and 2 are expected there.
    player.weaponStats = {{WeaponPhaser, 0, 0, 9}, {WeaponSpyBug, 5, 2, 0}};
    // The largest U32 must be read back as 4294967295 and not as -1.
    player.loadoutStats = {{U32Max}};
    return player;
}

VersionedGameStats makeGame()
{
    VersionedGameStats stats;
    GameStats& game = stats.gameStats;
    game.serverName = "Alpha\\1";
    game.gameType = "Nexus";
    game.levelName = "Up\\Down";
    game.playerCount = 2;
    game.duration = 480;
    // Bob comes first here with fewer points, yet the first player row is expected to be the other
    // one, with 6 points and a win. The second team has no players but still gets its row.
    game.teamStats = {{0xFF0000, "0000FF", "Blue", 4, 0, {makePlayer("Bob", -2), makePlayer(AwkwardName, 6)}},
                      {0x0000FF, "FF0000", "Red", 0, 0, {}}};
    return stats;
}

class StatsDatabaseTest : public testing::Test
{
protected:
    void logGame()
    {
        VersionedGameStats stats = makeGame();
        Master::logGameStatsToDatabase(stats, basePath);
    }

    /// The result with "|" between cells and "; " between rows.
    std::string query(const char* sql) const
    {
        Vector<std::string> lines;
        // Each query opens a connection of its own, so it sees only what the writer has committed
        // to the file.
        for (const Vector<std::string>& row : StatsDbConnection(path).select(sql))
            lines.push_back(joinStrings(row, "|"));
        return joinStrings(lines, "; ");
    }

    bool hasLoggedError() const { return log.contains("Database error accessing sqlite databse: "); }

    // Members are initialised in the order of their declaration: basePath needs the folder, and
    // path needs basePath.
    Vorn::Test::ScratchFolder folder;
    // The long folder name makes the path more than 100 characters long.
    const std::string basePath = folder.makeFolder(std::string(100, 'x')) + "/stats";
    const std::string path = basePath + ".db";
    Vorn::Test::LogCapture log;
};

TEST_F(StatsDatabaseTest, TheFirstGameBuildsTheFileAndFillsIt)
{
    logGame();

    // The whole log is compared, so an error logged along the way fails here too.
    EXPECT_EQ(log.text(), "Creating stats database file " + path + "\nBuilding stats database schema\n");
    // SQLite's own tables and automatic indexes have names that begin with sqlite and are not
    // counted.
    EXPECT_EQ(query("SELECT type, count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite%' GROUP BY type"),
              "index|21; table|9");
    EXPECT_EQ(query("SELECT * FROM schema"), "1");
    EXPECT_EQ(query("SELECT * FROM server"), "1|Alpha\\\\1|");
    EXPECT_EQ(
        query("SELECT server_id, game_type, player_count, duration_seconds, level_name, team_count FROM stats_game"),
        "1|Nexus|2|480|Up\\\\Down|2");
    // quote shows an empty result as '' and a missing one as NULL, which would otherwise look
    // alike.
    EXPECT_EQ(query("SELECT team_name, color_hex, team_score, quote(result) FROM stats_team"),
              "Blue|0000FF|4|''; Red|FF0000|0|''");
    EXPECT_EQ(query("SELECT stats_team_id, player_name, result, points FROM stats_player"),
              "1|" + AwkwardName + "|W|6; 1|Bob|L|-2");
    EXPECT_EQ(query("SELECT * FROM stats_player_shots"), "1|1|Spy Bug|5|2; 2|2|Spy Bug|5|2");
    EXPECT_EQ(query("SELECT * FROM stats_player_loadout"), "1|1|4294967295; 2|2|4294967295");
}

TEST_F(StatsDatabaseTest, AFailedRowTakesOnlyItsOwnDependentsWithIt)
{
    // Creating a writer builds the schema, so the trigger has a table to attach to before the game
    // is logged.
    const StatsDatabaseWriter creator(path);
    // Refuses the player with 6 points and lets Bob through with -2.
    StatsDbConnection(path).execute("CREATE TRIGGER picky BEFORE INSERT ON stats_player WHEN NEW.points > 0 "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END");

    logGame();

    EXPECT_TRUE(log.contains("Database error accessing sqlite databse: refused"));
    // The left join would show shots that had lost their player as an empty cell, so "Bob" alone
    // means that no such row exists.
    EXPECT_EQ(query("SELECT player_name FROM stats_player_shots LEFT JOIN stats_player USING (stats_player_id)"),
              "Bob");
    EXPECT_EQ(query("SELECT count(*) FROM stats_team"), "2");
}

TEST_F(StatsDatabaseTest, GamesEndingTogetherOnANewFileLoseNothing)
{
    // The file does not exist yet, so the six threads compete to create it and to add the same
    // server. Two players in each game make the 12 rows expected.
    for (int i = 0; i < 6; i++)
        Master::InsertStatsToDatabaseThread::launch(makeGame(), basePath);
    Master::InsertStatsToDatabaseThread::waitForUnfinishedWrites();

    EXPECT_FALSE(hasLoggedError());
    EXPECT_EQ(query("SELECT count(*) FROM server"), "1");
    EXPECT_EQ(query("SELECT count(DISTINCT stats_game_id), count(*) FROM stats_player"), "6|12");
}

TEST_F(StatsDatabaseTest, AWriterWaitsForAnotherProgramsLock)
{
    logGame();
    StatsDbConnection otherProgram(path);
    otherProgram.execute("BEGIN EXCLUSIVE");

    Master::InsertStatsToDatabaseThread::launch(makeGame(), basePath);
    // Gives the writer time to run into the lock before it is released.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    otherProgram.execute("COMMIT");
    Master::InsertStatsToDatabaseThread::waitForUnfinishedWrites();

    EXPECT_FALSE(hasLoggedError());
    EXPECT_EQ(query("SELECT server_id FROM stats_game"), "1; 1");
}

TEST_F(StatsDatabaseTest, AnUnusableFileIsReportedAndLeftAlone)
{
    const std::string rubbish(2000, '?');
    StatsDatabaseWriter(folder.write("corrupt.db", rubbish)).writeGameStats(makeGame().gameStats);
    EXPECT_TRUE(hasLoggedError());
    EXPECT_EQ(folder.read("corrupt.db"), rubbish);

    // A folder can't be opened as a database, so this fails earlier than the corrupt file does.
    StatsDatabaseWriter(folder.path()).writeGameStats(makeGame().gameStats);
    EXPECT_TRUE(log.contains("ERROR: Can't open stats database " + folder.path()));
}

TEST_F(StatsDatabaseTest, AchievementsAndGamesAreFoundUnderAwkwardNames)
{
    logGame();
    StatsDatabaseWriter writer(path);
    // The second 33 is refused as a duplicate and logs the error, while the rows already stored
    // remain.
    for (U8 achievement : {0, 33, 33})
        writer.writeAchievement(achievement, "a'b\\c", "Alpha\\1", "");

    EXPECT_TRUE(hasLoggedError()) << "for the second award";
    EXPECT_EQ(query("SELECT achievement_id, server_id FROM player_achievements"), "0|1; 33|1");
    // Achievement 0 sets bit 0, and 33 sets bit 1, the remainder after 32.
    EXPECT_EQ(writer.selectPlayerAchievements("a'b\\c"), 0b11);
    EXPECT_EQ(writer.selectGamesPlayed(AwkwardName), 1);
    EXPECT_EQ(writer.selectGamesPlayed("bob"), 0);
}

TEST_F(StatsDatabaseTest, ALevelIsStoredOnceAndOnlyWithAWholeHash)
{
    StatsDatabaseWriter writer(path);
    // Hashes of 31 and 33 characters are refused, and the second one of 32 is the same level
    // again, so one row is left.
    for (int length : {31, 32, 32, 33})
        writer.writeLevelInfo(std::string(length, 'a'), "Maze", "Ann", "CTF", true, 2, 8, 600);

    EXPECT_EQ(query("SELECT * FROM stats_level"), "1|Maze|Ann|" + std::string(32, 'a') + "|CTF|1|2|8|600");
}

TEST_F(StatsDatabaseTest, TopPlayersAreFilledUpAndTheirTableCannotCarrySql)
{
    logGame();
    const StatsDatabaseWriter writer(path);
    Vector<std::string> names, values;

    // Each call appends exactly as many entries as it was asked for. This one finds two players
    // and adds one empty entry; the next two are refused for their table or column and add one
    // empty entry each, which makes five.
    writer.selectTopPlayers("stats_player", "points", 3, names, values);
    writer.selectTopPlayers("stats_player WHERE 1", "points", 1, names, values);
    writer.selectTopPlayers("stats_player", "(SELECT server_name FROM server)", 1, names, values);

    EXPECT_EQ(names, (Vector<std::string>{AwkwardName, "Bob", "", "", ""}));
    EXPECT_EQ(values, (Vector<std::string>{"6", "-2", "", "", ""}));
}

TEST_F(StatsDatabaseTest, QueriesOfOutsideTablesFailSilentlyOnALocalFile)
{
    const StatsDatabaseWriter writer(path);

    // These numbers stand for a missing rating, so a caller has to tell them from real ones.
    EXPECT_EQ(writer.selectLevelRating(7), -32766);
    EXPECT_EQ(writer.selectPlayerLevelRating(7, "Ann"), -32767);
    EXPECT_EQ(writer.selectExternalAchievementId(1), "");
    EXPECT_TRUE(writer.selectExternalCredentials("qb_forum", {"Ann"}).empty());
    EXPECT_FALSE(hasLoggedError());
}

TEST_F(StatsDatabaseTest, CredentialsComeOnlyForNamedPlayersWhoHaveBothFields)
{
    const StatsDatabaseWriter writer(path);
    // SQLite calls the opened file "main", so that name lets tables in this file stand in for the
    // forum's database. Bob has an empty token and Eve is not asked for, which leaves one result.
    StatsDbConnection(path).execute(
        "CREATE TABLE forum_users (user_id, username);"
        "CREATE TABLE forum_profile_fields (user_id, external_user_name, external_user_token);"
        "INSERT INTO forum_users VALUES (1, 'O''Neil'), (2, 'Bob'), (3, 'Eve');"
        "INSERT INTO forum_profile_fields VALUES (1, 'neil', 't1'), (2, 'bob', ''), (3, 'eve', 't3');");

    EXPECT_EQ(writer.selectExternalCredentials("main", {"O'Neil", "Bob"}),
              Vector<std::string>{"username=neil&user_token=t1"});
    // SQL would skip the comment and find the same tables, so an empty result shows that the name
    // itself is checked.
    EXPECT_TRUE(writer.selectExternalCredentials("/**/main", {"O'Neil"}).empty());
}

}  // namespace
}  // namespace DbWriter
