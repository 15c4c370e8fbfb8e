// Setting up the statistics database, and writing to it.
#include "master/stats_database_writer.h"

#include "master/stats_schema.h"
#include "qor/base/log.h"
#include "qor/base/string_table.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/typed_settings.h"
#include "vorn/core/stats/game_stats.h"

#include <mutex>

namespace DbWriter {

namespace {

// At most this many servers are remembered by a writer; see findOrAddServer.
constexpr S32 ServerCacheSize = 20;
// writeLevelInfo drops a level whose hash has any other length.
constexpr std::size_t LevelHashLength = 32;

/// Writers in this process take turns. SQLite's own locking would let a busy writer starve a waiting one, and would
/// not keep a writer away from a file whose tables are still being built.
std::mutex gWriteLock;

// Runs write with an open connection while holding the lock. The lock is declared first and so
// outlives the connection: the next writer starts after this one has closed. write must not call
// another guarded method, as the mutex is not recursive and the thread would wait for itself.
// Exceptions end here in the log, so callers never learn that a write failed.
template <typename Write>
void writeGuarded(const std::string& database, const char* subject, Write write)
{
    const std::lock_guard lock(gWriteLock);
    try {
        StatsDbConnection connection(database);
        if (connection.isValid())
            write(connection);
    } catch (const std::exception& error) {
        Qor::logMessageAll("[%s] Failure writing %s to database: %s", Qor::getLogTimestamp().c_str(), subject,
                           error.what());
    }
}

// Weapons that were never fired get no row, so a missing row means zero shots.
void insertShotRows(StatsDbConnection& connection, S64 playerId, const Vector<Vorn::WeaponStats>& weapons)
{
    for (const Vorn::WeaponStats& weapon : weapons) {
        if (weapon.shots == 0)
            continue;
        const Vector<SqlColumn> row = {
            {"stats_player_id", playerId},
            {"weapon", Vorn::WeaponInfo::getWeaponInfo(weapon.weaponType).name},
            {"shots", weapon.shots},
            {"shots_struck", weapon.hits},
        };
        connection.insert("stats_player_shots", row);
    }
}

void insertLoadoutRows(StatsDbConnection& connection, S64 playerId, const Vector<Vorn::LoadoutStats>& loadouts)
{
    for (const Vorn::LoadoutStats& loadout : loadouts)
        connection.insert("stats_player_loadout", {{"stats_player_id", playerId}, {"loadout", loadout.loadoutHash}});
}

void insertPlayerRow(StatsDbConnection& connection, S64 gameId, S64 teamId, const Vorn::PlayerStats& player)
{
    const Vector<SqlColumn> row = {
        {"stats_game_id", gameId},
        {"stats_team_id", teamId},
        {"player_name", player.name},
        {"is_authenticated", player.isAuthenticated},
        {"is_robot", player.isRobot},
        {"result", Vorn::charToString(player.gameResult)},
        {"points", player.points},
        {"kill_count", player.kills},
        {"death_count", player.deaths},
        {"suicide_count", player.suicides},
        {"switched_team_count", player.switchedTeamCount},
        {"asteroid_crashes", player.crashedIntoAsteroid},
        {"flag_drops", player.flagDrop},
        {"flag_pickups", player.flagPickup},
        {"flag_returns", player.flagReturn},
        {"flag_scores", player.flagScore},
        {"teleport_uses", player.teleport},
        {"turret_kills", player.turretKills},
        {"ff_kills", player.ffKills},
        {"asteroid_kills", player.asteroidKills},
        {"turrets_engineered", player.turretsEngineered},
        {"ffs_engineered", player.ffsEngineered},
        {"teleports_engineered", player.telsEngineered},
        {"distance_traveled", player.distTraveled},
    };
    // The shot and loadout rows refer to the player's row by its id, so it has to go in first.
    // Without an id they are left out, and the team's next player is still tried.
    const S64 playerId = connection.insert("stats_player", row);
    if (playerId == NoId)
        return;

    insertShotRows(connection, playerId, player.weaponStats);
    insertLoadoutRows(connection, playerId, player.loadoutStats);
}

void insertTeamRow(StatsDbConnection& connection, S64 gameId, const Vorn::TeamStats& team)
{
    const Vector<SqlColumn> row = {
        {"stats_game_id", gameId},    {"team_name", team.name},
        {"team_score", team.score},   {"result", Vorn::charToString(team.gameResult)},
        {"color_hex", team.hexColor},
    };
    // The team's id goes into each of its players' rows, so a team that could not be stored takes
    // its players with it.
    const S64 teamId = connection.insert("stats_team", row);
    if (teamId == NoId)
        return;

    for (const Vorn::PlayerStats& player : team.playerStats)
        insertPlayerRow(connection, gameId, teamId, player);
}

// Stores the top row of one game, then descends through teams and players to shots and loadouts.
// Each level hands down the id that its insert returned. team_count is taken from the number of
// team entries, so it covers teams without players as well.
void insertGameRow(StatsDbConnection& connection, S64 serverId, const Vorn::GameStats& game)
{
    const Vector<SqlColumn> row = {
        {"server_id", serverId},
        {"game_type", game.gameType},
        {"is_official", game.isOfficial},
        {"player_count", game.playerCount},
        {"duration_seconds", game.duration},
        {"level_name", game.levelName},
        {"is_team_game", game.isTeamGame},
        {"team_count", game.teamStats.size()},
    };
    const S64 gameId = connection.insert("stats_game", row);
    if (gameId == NoId)
        return;

    for (const Vorn::TeamStats& team : game.teamStats)
        insertTeamRow(connection, gameId, team);
}

/// Another program may add the same server at the same moment, which is no failure; the id has to be looked up.
bool insertServer(StatsDbConnection& connection, const std::string& name, const std::string& ip)
{
    return connection.execute("INSERT OR IGNORE INTO server (server_name, ip_address) VALUES (?, ?)", {name, ip}) !=
           NoId;
}

}  // namespace

// The file test and the building of the tables share one lock. Otherwise a second writer could
// find the file just created and use it before its tables exist. A file that already exists is
// taken as it is and gets no schema.
StatsDatabaseWriter::StatsDatabaseWriter(std::string path) : mDatabaseName(std::move(path))
{
    const std::lock_guard lock(gWriteLock);
    if (!Vorn::fileExists(mDatabaseName))
        createStatsDatabase();
}

// Stores the settings and does nothing else: no file is looked for and no tables are created.
StatsDatabaseWriter::StatsDatabaseWriter(std::string server, std::string database, std::string user,
                                         std::string password)
    : mServerAddress(std::move(server)), mDatabaseName(std::move(database)), mUserName(std::move(user)),
      mPassword(std::move(password))
{}

StatsDatabaseWriter::StatsDatabaseWriter(std::string database, std::string user, std::string password)
    : StatsDatabaseWriter("127.0.0.1", std::move(database), std::move(user), std::move(password))
{}

// Expects the caller to hold gWriteLock, as the constructor does; taking it here again would
// deadlock.
void StatsDatabaseWriter::createStatsDatabase() const
{
    StatsDbConnection connection(mDatabaseName);
    if (!connection.isValid())
        return;

    Qor::logMessageAll("Creating stats database file %s", mDatabaseName.c_str());
    Qor::logMessageAll("Building stats database schema");
    connection.execute(StatsSchema);
}

void StatsDatabaseWriter::writeGameStats(const Vorn::GameStats& game)
{
    writeGuarded(mDatabaseName, "stats", [&](StatsDbConnection& connection) {
        // Every game row needs a server id, so without one nothing of the game is stored.
        if (const S64 serverId = findOrAddServer(connection, game.serverName, game.serverIp); serverId != NoId)
            insertGameRow(connection, serverId, game);
    });
}

void StatsDatabaseWriter::writeAchievement(U8 achievementId, const StringTableEntry& playerName,
                                           const std::string& serverName, const std::string& serverIp)
{
    writeGuarded(mDatabaseName, "achievement", [&](StatsDbConnection& connection) {
        const S64 serverId = findOrAddServer(connection, serverName, serverIp);
        if (serverId == NoId)
            return;

        const Vector<SqlColumn> row = {
            {"player_name", playerName.getString()},
            {"achievement_id", achievementId},
            {"server_id", serverId},
        };
        connection.insert("player_achievements", row);
    });
}

// Stores a level once for each hash. A later report with the same hash changes nothing, even if
// its other details differ.
void StatsDatabaseWriter::writeLevelInfo(const std::string& hash, const std::string& levelName,
                                         const std::string& creator, const std::string& gameType, bool hasLevelGen,
                                         U8 teamCount, S32 winningScore, S32 gameDuration)
{
    if (hash.size() != LevelHashLength)
        return;

    writeGuarded(mDatabaseName, "level info", [&](StatsDbConnection& connection) {
        // Looking and inserting under one lock keeps another writer in this process from adding
        // the same hash in between. A failed query also looks empty, and the insert is then tried.
        if (!runSelect("SELECT hash FROM stats_level WHERE hash = ? LIMIT 1", {hash}).empty())
            return;

        const Vector<SqlColumn> row = {
            {"hash", hash},
            {"level_name", levelName},
            {"creator", creator},
            {"game_type", gameType},
            {"has_levelgen", hasLevelGen},
            {"team_count", teamCount},
            {"winning_score", winningScore},
            {"game_duration", gameDuration},
        };
        connection.insert("stats_level", row);
    });
}

// Tries the cache, then the table, and then adds the server. Call it from within writeGuarded
// only: mServerCache has no lock of its own and relies on gWriteLock.
S64 StatsDatabaseWriter::findOrAddServer(StatsDbConnection& connection, const std::string& name, const std::string& ip)
{
    for (const ServerInfo& server : mServerCache)
        if (server.name == name && server.ip == ip)
            return server.id;

    S64 id = selectServerId(name, ip);
    // The insert may have been ignored because another program added the server first, so the id
    // is read back from the table in either case.
    if (id == NoId && insertServer(connection, name, ip))
        id = selectServerId(name, ip);
    // A failure is not cached, so the next write tries again.
    if (id == NoId)
        return NoId;

    // The entry added first makes room, however often it was used: the 21st server pushes out the
    // first. An evicted server costs one more query the next time it reports.
    if (mServerCache.size() == ServerCacheSize)
        mServerCache.erase(0);
    mServerCache.push_back({id, name, ip});
    return id;
}

S64 StatsDatabaseWriter::selectServerId(const std::string& name, const std::string& ip) const
{
    const SqlRows rows =
        runSelect("SELECT server_id FROM server WHERE server_name = ? AND ip_address = ? LIMIT 1", {name, ip});
    // NoId stands for an unknown server as well as for a failed query. findOrAddServer answers
    // both by trying to insert, which does no harm to a row that exists.
    return rows.empty() ? NoId : Vorn::stringToS64(rows[0][0]);
}

StatsDatabaseWriter makeStatsDatabaseWriter(const Vorn::SettingsCollection& settings)
{
    // Any value other than Yes selects the local file, which is looked for in the working
    // directory and built there if it is missing.
    if (settings.getValue<Vorn::YesNo>("WriteStatsToMySql") != Vorn::YesNo::Yes)
        return StatsDatabaseWriter("stats.db");

    // The four values fill the constructor's server, database, user and password in that order.
    // All are strings, so the compiler would not notice a swap.
    return {settings.getValueString("StatsDatabaseAddress"), settings.getValueString("StatsDatabaseName"),
            settings.getValueString("StatsDatabaseUsername"), settings.getValueString("StatsDatabasePassword")};
}

}  // namespace DbWriter
