/// Stores games, achievements and levels in the statistics database, and answers questions about them.
/// Every operation opens its own connection. A failed write is logged; a failed query gives its "no rows" answer.
/// A writer belongs to one thread, but any number of writers may share a file.
#pragma once

#include "master/stats_db_connection.h"
#include "master/types.h"

#include <bitset>
#include <string>

namespace Vorn {
class SettingsCollection;
struct GameStats;
}  // namespace Vorn

namespace DbWriter {

/// A row of the server table that a writer has already looked up.
struct ServerInfo
{
    S64 id = NoId;
    std::string name;
    std::string ip;
};

class StatsDatabaseWriter
{
public:
    /// The two answers of the rating queries that are no rating.
    static constexpr S16 NoLevelRating = -32766;
    static constexpr S16 NoPlayerRating = -32767;

    /// Uses an SQLite file, which is created with its tables when it does not exist.
    explicit StatsDatabaseWriter(std::string path);

    /// For a database server. SQLite is the only engine, so the name is opened as a file, and is never set up.
    StatsDatabaseWriter(std::string server, std::string database, std::string user, std::string password);
    StatsDatabaseWriter(std::string database, std::string user, std::string password);

    static void setLogSql(bool enabled) { StatsDbConnection::setLogSql(enabled); }

    /// A row that cannot be written is left out together with the rows that belong to it.
    void writeGameStats(const Vorn::GameStats& game);

    /// A player holds each achievement once: a second award is refused.
    void writeAchievement(U8 achievementId, const StringTableEntry& playerName, const std::string& serverName,
                          const std::string& serverIp);

    /// Does nothing for a level that is known already, or whose hash is malformed.
    void writeLevelInfo(const std::string& hash, const std::string& levelName, const std::string& creator,
                        const std::string& gameType, bool hasLevelGen, U8 teamCount, S32 winningScore,
                        S32 gameDuration);

    /// Appends exactly `count` names and values from a table or view, filling up with empty texts.
    void selectTopPlayers(const std::string& table, const std::string& column, S32 count, Vector<std::string>& names,
                          Vector<std::string>& values) const;
    std::bitset<32> selectPlayerAchievements(const std::string& name) const;
    U16 selectGamesPlayed(const std::string& name) const;

    // These read tables of the level database and of the forum, which a local file does not have.

    S16 selectLevelRating(U32 levelId) const;
    /// 0 when the user has not rated the level.
    S32 selectPlayerLevelRating(U32 levelId, const StringTableEntry& userName) const;
    std::string selectExternalAchievementId(S32 achievementId) const;
    /// "username=...&user_token=..." for each of the players who has an account with the outside achievement service.
    Vector<std::string> selectExternalCredentials(const std::string& forumSchema,
                                                  const Vector<std::string>& playerNames) const;

private:
    void createStatsDatabase() const;
    SqlRows runSelect(const std::string& sql, const Vector<SqlValue>& values) const;
    S64 findOrAddServer(StatsDbConnection& connection, const std::string& name, const std::string& ip);
    S64 selectServerId(const std::string& name, const std::string& ip) const;

    std::string mServerAddress;
    std::string mDatabaseName;
    std::string mUserName;
    std::string mPassword;
    Vector<ServerInfo> mServerCache;  ///< Oldest first.
};

/// The writer that a collection's WriteStatsToMySql and StatsDatabase... settings ask for. It must hold these
/// settings, which the game's own does not.
StatsDatabaseWriter makeStatsDatabaseWriter(const Vorn::SettingsCollection& settings);

}  // namespace DbWriter
