// Reading from the statistics database.
#include "master/stats_database_writer.h"
#include "qor/base/log.h"
#include "qor/base/string_table.h"
#include "vorn/core/base/string_utils.h"

#include <algorithm>

namespace DbWriter {

namespace {

/// The numbers below this one mean "no rating".
constexpr S32 LowestLevelRating = StatsDatabaseWriter::NoLevelRating + 1;
// A total travels to clients as an S16, so anything above 32767 is cut to that.
constexpr S32 HighestLevelRating = std::numeric_limits<S16>::max();

/// The names of tables and columns cannot be bound, so only harmless ones may go into a statement.
bool isIdentifier(const std::string& name)
{
    // all_of is true for an empty range, hence the separate test for an empty name. A dot is
    // refused too, so "schema.table" does not pass.
    return !name.empty() && std::ranges::all_of(name, [](char c) { return Vorn::isAlphaNumeric(c) || c == '_'; });
}

}  // namespace

// Opens a connection for this one query and turns any exception into a log entry and an empty
// result. Callers therefore cannot tell a failure from a query without matches, unless the query
// itself always yields a row. It does not take the write lock, which lets the writing methods call
// it while they hold that lock.
SqlRows StatsDatabaseWriter::runSelect(const std::string& sql, const Vector<SqlValue>& values) const
{
    try {
        return StatsDbConnection(mDatabaseName).select(sql, values);
    } catch (const std::exception& error) {
        Qor::logMessage(Qor::LogError, "[%s]SQL Execution Error \"%s\"\n\trunning sql: %s",
                        Qor::getLogTimestamp().c_str(), error.what(), sql.c_str());
        return {};
    }
}

// Appends exactly count entries to both lists, whatever the query yields, since the high score
// message needs equally many per category. With count 3 and one row found, one player and two
// blanks are added; a refused table or column name gives three blanks.
void StatsDatabaseWriter::selectTopPlayers(const std::string& table, const std::string& column, S32 count,
                                           Vector<std::string>& names, Vector<std::string>& values) const
{
    SqlRows rows;
    if (isIdentifier(table) && isIdentifier(column))
        rows = runSelect("SELECT player_name, " + column + " FROM " + table + " LIMIT ?", {count});

    for (S32 i = 0; i < count; i++) {
        names.push_back(i < rows.size() ? rows[i][0] : "");
        values.push_back(i < rows.size() ? rows[i][1] : "");
    }
}

std::bitset<32> StatsDatabaseWriter::selectPlayerAchievements(const std::string& name) const
{
    std::bitset<32> achievements;
    // The remainder keeps the bit number below 32, as bitset::set throws for a larger one. An id
    // of 33 sets bit 1.
    for (const auto& row : runSelect("SELECT achievement_id FROM player_achievements WHERE player_name = ?", {name}))
        achievements.set(static_cast<U32>(Vorn::stringToInt(row[0])) % achievements.size());
    return achievements;
}

U16 StatsDatabaseWriter::selectGamesPlayed(const std::string& name) const
{
    const SqlRows rows = runSelect("SELECT count(*) FROM stats_player WHERE player_name = ?", {name});
    // count(*) yields a row even for an unknown player, so no rows means that the query failed;
    // that is reported as 0 too.
    return rows.empty() ? 0 : static_cast<U16>(Vorn::stringToInt(rows[0][0]));
}

S16 StatsDatabaseWriter::selectLevelRating(U32 levelId) const
{
    const SqlRows rows = runSelect("SELECT rating FROM starvault.levels WHERE id = ?", {levelId});
    if (rows.empty())
        return NoLevelRating;
    // The lower bound keeps a very low stored rating from being taken for NoLevelRating.
    return static_cast<S16>(std::clamp(Vorn::stringToInt(rows[0][0]), LowestLevelRating, HighestLevelRating));
}

S32 StatsDatabaseWriter::selectPlayerLevelRating(U32 levelId, const StringTableEntry& userName) const
{
    // The second row tells a user who has not rated the level from a query that failed.
    const SqlRows rows = runSelect("SELECT 1 AS sort_key, value FROM starvault.ratings WHERE level_id = ? AND user_id ="
                                   " (SELECT user_id FROM qb_forum.forum_users WHERE username = ?)"
                                   " UNION ALL SELECT 2, 0 ORDER BY sort_key",
                                   {levelId, userName.getString()});
    // For a user who rated the level 1 the rows are (1, 1) and (2, 0), and the sort puts the real
    // rating first. Without a rating (2, 0) alone remains and gives 0. No rows at all means
    // failure.
    return rows.empty() ? NoPlayerRating : Vorn::stringToInt(rows[0][1]);
}

std::string StatsDatabaseWriter::selectExternalAchievementId(S32 achievementId) const
{
    const SqlRows rows = runSelect("SELECT external_id FROM achievements WHERE id = ?", {achievementId});
    return rows.empty() ? "" : rows[0][0];
}

Vector<std::string> StatsDatabaseWriter::selectExternalCredentials(const std::string& forumSchema,
                                                                   const Vector<std::string>& playerNames) const
{
    if (!isIdentifier(forumSchema))
        return {};

    Vector<std::string> placeholders;
    // One placeholder for each name, bound in the same order: three names give "?, ?, ?". The
    // names themselves never enter the statement's text.
    placeholders.resize(playerNames.size(), "?");
    const std::string sql =
        Vorn::formatString("SELECT external_user_name, external_user_token"
                           " FROM %s.forum_profile_fields LEFT JOIN %s.forum_users USING (user_id)"
                           " WHERE username IN (%s)"
                           " AND external_user_name IS NOT NULL AND external_user_token IS NOT NULL",
                           forumSchema.c_str(), forumSchema.c_str(), Vorn::joinStrings(placeholders, ", ").c_str());

    Vector<std::string> credentials;
    // The query drops NULL fields and this loop drops empty ones, so the result may be shorter
    // than playerNames. Nothing ties its order to theirs.
    for (const auto& row : runSelect(sql, Vector<SqlValue>(playerNames.begin(), playerNames.end())))
        if (!row[0].empty() && !row[1].empty())
            credentials.push_back("username=" + row[0] + "&user_token=" + row[1]);
    return credentials;
}

}  // namespace DbWriter
