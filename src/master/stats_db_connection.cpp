/*
 * Runs SQL text against one SQLite file and turns the results into text cells. execute() and
 * select() both go through run(), which splits the text into statements, and runStatement(), which
 * binds the values, steps to the end and collects the rows. insert() only builds a statement and
 * hands it to execute(). An error travels up as text, which execute() logs and select() drops. The
 * handle is null after a failed open, so both test for that before they call run().
 */
#include "master/stats_db_connection.h"

#include "qor/base/log.h"
#include "vorn/core/base/string_utils.h"

#include <sqlite3.h>

#include <atomic>
#include <memory>

namespace DbWriter {

namespace {

/// How long a statement waits for another program to unlock the file.
constexpr int BusyTimeoutMs = 5000;

std::atomic<bool> gLogSql = false;

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

int bindValue(sqlite3_stmt* statement, int position, const SqlValue& value)
{
    if (const S64* number = std::get_if<S64>(&value))
        return sqlite3_bind_int64(statement, position, *number);

    // Doubles each backslash, so the text a\b is stored as a\\b. A text used in a query's
    // condition passes through here too and so matches what was stored.
    const std::string stored = Vorn::replaceString(std::get<std::string>(value), "\\", "\\\\");
    // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because the local string is
    // gone before the statement is stepped.
    return sqlite3_bind_text64(statement, position, stored.data(), stored.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

Vector<std::string> readRow(sqlite3_stmt* statement)
{
    Vector<std::string> cells;
    for (int column = 0; column < sqlite3_column_count(statement); column++) {
        // SQLite's pointer is good only until the next step, so the text is copied into the cell.
        // It is null for a NULL value.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        cells.emplace_back(text ? text : "");
    }
    return cells;
}

bool runStatement(sqlite3_stmt* statement, const Vector<SqlValue>& values, SqlRows& rows)
{
    // SQLite numbers parameters from 1. Binding more values than the statement has question marks
    // is an error, while a question mark left without a value counts as NULL.
    for (S32 i = 0; i < values.size(); i++)
        if (bindValue(statement, i + 1, values[i]) != SQLITE_OK)
            return false;

    int status = sqlite3_step(statement);
    for (; status == SQLITE_ROW; status = sqlite3_step(statement))
        rows.push_back(readRow(statement));
    return status == SQLITE_DONE;
}

}  // namespace

StatsDbConnection::StatsDbConnection(const std::string& database)
{
    QOR_ASSERT(!database.empty(), "must have a database");

    if (sqlite3_open(database.c_str(), &mSqlite) != SQLITE_OK) {
        // SQLite normally hands out a handle even when opening fails. It carries the error text,
        // so it is closed only after the message is logged.
        Qor::logMessageAll("ERROR: Can't open stats database %s: %s", database.c_str(), sqlite3_errmsg(mSqlite));
        sqlite3_close(mSqlite);
        mSqlite = nullptr;
        return;
    }
    sqlite3_busy_timeout(mSqlite, BusyTimeoutMs);
}

StatsDbConnection::~StatsDbConnection()
{
    sqlite3_close(mSqlite);
}

void StatsDbConnection::setLogSql(bool enabled)
{
    gLogSql = enabled;
}

S64 StatsDbConnection::execute(std::string_view sql, const Vector<SqlValue>& values)
{
    // The constructor has already logged why there is no connection.
    if (!isValid())
        return NoId;
    if (gLogSql)
        Qor::logMessageAll("SQL: %s", std::string(sql).c_str());

    SqlRows ignored;
    if (const std::string error = run(sql, values, ignored); !error.empty()) {
        Qor::logMessageAll("Database error accessing sqlite databse: %s", error.c_str());
        return NoId;
    }
    // After a statement that adds no row, this is still the id of the connection's previous
    // insert, or 0 if there was none.
    return sqlite3_last_insert_rowid(mSqlite);
}

S64 StatsDbConnection::insert(const char* table, const Vector<SqlColumn>& columns)
{
    Vector<std::string> names;
    Vector<std::string> placeholders;
    Vector<SqlValue> values;
    for (const SqlColumn& column : columns) {
        names.push_back(column.name);
        placeholders.push_back("?");
        values.push_back(column.value);
    }

    // Two columns give "INSERT INTO server (server_name, ip_address) VALUES (?, ?)". Table and
    // column names become part of the statement, so they must be the program's own constants.
    const std::string sql =
        Vorn::formatString("INSERT INTO %s (%s) VALUES (%s)", table, Vorn::joinStrings(names, ", ").c_str(),
                           Vorn::joinStrings(placeholders, ", ").c_str());
    return execute(sql, values);
}

SqlRows StatsDbConnection::select(std::string_view sql, const Vector<SqlValue>& values)
{
    SqlRows rows;
    // Rows read before the error are dropped, so a caller never takes part of a result for the
    // whole.
    if (isValid() && !run(sql, values, rows).empty())
        rows.clear();
    return rows;
}

std::string StatsDbConnection::run(std::string_view sql, const Vector<SqlValue>& values, SqlRows& rows)
{
    const char* const end = sql.data() + sql.size();
    for (const char* next = sql.data(); next != end;) {
        sqlite3_stmt* prepared = nullptr;
        // Compiles one statement and moves next past it. Each statement in the text is bound to
        // the same values, starting from the first.
        if (sqlite3_prepare_v2(mSqlite, next, static_cast<int>(end - next), &prepared, &next) != SQLITE_OK)
            return sqlite3_errmsg(mSqlite);
        if (!prepared)
            break;  // only white space was left

        const Statement statement(prepared, sqlite3_finalize);
        if (!runStatement(prepared, values, rows))
            return sqlite3_errmsg(mSqlite);
    }
    return "";
}

}  // namespace DbWriter
