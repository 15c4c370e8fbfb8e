/// One short-lived connection to the statistics database, confined to the thread that opened it.
/// Values reach SQLite only as bound parameters, never as part of a statement's text.
#pragma once

#include "master/types.h"

#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace DbWriter {

/// What stands in for a row id when there is no such row.
constexpr S64 NoId = -1;

/// Texts are bound with their backslashes doubled, as all existing files hold them.
using SqlValue = std::variant<S64, std::string>;

struct SqlColumn
{
    const char* name;
    SqlValue value;
};

/// The rows of a result, each cell as text; NULL is the empty text.
using SqlRows = Vector<Vector<std::string>>;

class StatsDbConnection
{
public:
    /// Opens the file, creating an empty one if need be. A failure is logged and leaves the connection invalid.
    explicit StatsDbConnection(const std::string& database);
    ~StatsDbConnection();

    StatsDbConnection(const StatsDbConnection&) = delete;
    StatsDbConnection& operator=(const StatsDbConnection&) = delete;

    /// Whether execute() logs every statement; for the whole process.
    static void setLogSql(bool enabled);

    bool isValid() const { return mSqlite != nullptr; }

    /// Runs the statements in the text, with the values in place of their question marks, and stops at the first
    /// that fails. Answers the id of the connection's latest row, or NoId after a failure, which is logged.
    S64 execute(std::string_view sql, const Vector<SqlValue>& values = {});

    /// Adds a row, and answers as execute() does.
    S64 insert(const char* table, const Vector<SqlColumn>& columns);

    /// A query that fails has no rows, and is not logged.
    SqlRows select(std::string_view sql, const Vector<SqlValue>& values = {});

private:
    /// Answers the error's text, which is empty after a success.
    std::string run(std::string_view sql, const Vector<SqlValue>& values, SqlRows& rows);

    sqlite3* mSqlite = nullptr;
};

}  // namespace DbWriter
