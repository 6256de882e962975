/*
 * Places and opens a SQLite file, then builds statements for it and runs them. The methods that
 * compose SQL check existing names through table() and column() against the live schema, new names
 * through plainName, and operators and types through fromList. The resulting text, with a "?" for
 * each value, goes to ExecuteQuery, which prepares it, binds the values, reads the whole result
 * and keeps a copy in dataReader. A failed check throws before the composed statement runs.
 */
#include "services/SqlHelper.h"

#include "engine/io/Files.h"
#include "engine/io/Resources.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

namespace tovrel {
namespace {

// Operators a condition may use, and the column types a new table may have.
constexpr std::array kOperators{"=", "==", "!=", "<>", "<", "<=", ">", ">=", "LIKE", "IS", "IS NOT"};
constexpr std::array kTypes{"INTEGER", "INT", "TEXT", "REAL", "BLOB", "NUMERIC"};

std::string upper(std::string_view s) {
    std::string out;
    for (unsigned char c : s)
        out += static_cast<char>(std::toupper(c));
    return out;
}

// Matches without regard to case but returns the list's own spelling, so the caller's text never
// enters the statement: "like" comes back as "LIKE". Spacing must match, so "IS NOT" written with
// two spaces is refused.
template <size_t N>
std::string fromList(const std::array<const char*, N>& list, const std::string& s, const char* what) {
    std::string u = upper(s);
    for (const char* item : list)
        if (u == item) return item;
    throw SqlError(std::string(what) + " \"" + s.substr(0, 40) + "\" is not one the store accepts");
}

std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// A name for a new table or column: letters (any script), digits and '_', not starting with a digit.
bool plainName(const std::string& s) {
    // The limit counts bytes, not characters: 64 bytes hold 21 Chinese characters of three bytes
    // each in UTF-8. SQLite reserves names beginning with "sqlite_" for itself, in either case,
    // hence the comparison in capitals.
    if (s.empty() || s.size() > 64 || std::isdigit(static_cast<unsigned char>(s[0])) ||
        upper(s).starts_with("SQLITE_"))
        return false;
    // Bytes from 0x80 up are parts of multi-byte UTF-8 characters and pass without a look at which
    // script they belong to. Taking them as unsigned char matters, as isalnum is undefined for
    // negative values.
    return std::all_of(s.begin(), s.end(),
                       [](unsigned char c) { return c >= 0x80 || std::isalnum(c) || c == '_'; });
}

template <class A, class B> void sameLength(const A& a, const B& b, const char* message) {
    if (a.size() != b.size()) throw SqlError(message);
}

// Finalizes the statement on every way out of a scope, exceptions included. Finalizing null does
// nothing, so a failed prepare needs no special case.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

} // namespace

void SqlHelper::Close::operator()(sqlite3* db) const {
    // The v2 close accepts a connection that still has unfinalized statements and releases it once
    // the last of them is gone.
    sqlite3_close_v2(db);
}

// Problems with the path, the copy or the open are logged rather than thrown. When no connection
// results, isOpen() is false and ExecuteQuery throws.
SqlHelper::SqlHelper(const std::string& connectionString, const engine::Resources* shipped,
                     const engine::DataFolder& data) {
    std::string why;
    auto target = engine::confinedPath(data.root(), connectionString, &why);
    if (!target) {
        spdlog::error("database \"{}\": {}; not opened", connectionString, why);
        return;
    }
    path = target->string();
    // Copied once: the player's copy holds what the game wrote since, and is never replaced.
    if (!std::filesystem::exists(*target)) {
        auto source = shipped ? shipped->locate(connectionString, {""}) : std::nullopt;
        auto bytes = source ? engine::readFile(*source) : std::nullopt;
        std::string error;
        if (!bytes)
            spdlog::warn("database \"{}\" is not among the shipped files; an empty one is made",
                         connectionString);
        else if (!engine::writeFileAtomic(*target, *bytes, &error))
            spdlog::warn("database \"{}\" cannot be copied to the data folder: {}", connectionString, error);
    }
    sqlite3* db = nullptr;
    // The create flag lets the open succeed where no shipped file was copied, giving an empty
    // database.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands back a connection even when opening fails. It is owned before the check
    // so that the error text can still be read from it and the reset then closes it.
    dbConnection.reset(db);
    if (rc != SQLITE_OK) {
        spdlog::error("database \"{}\" cannot be opened: {}", connectionString, sqlite3_errmsg(db));
        dbConnection.reset();
    }
}

SqlHelper::~SqlHelper() = default;

// Runs one statement to its end and returns all its rows. Any refusal or failure throws SqlError.
SqlRows SqlHelper::ExecuteQuery(std::string_view queryString, const std::vector<SqlValue>& params) {
    if (!dbConnection) throw SqlError("no database is open");
    Statement s;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(dbConnection.get(), queryString.data(), static_cast<int>(queryString.size()),
                           &s.stmt, &tail) != SQLITE_OK)
        throw SqlError(std::string("statement refused: ") + sqlite3_errmsg(dbConnection.get()));
    // The tail starts just past the first statement. "SELECT 1;" passes, since only blanks and
    // semicolons may follow, while "SELECT 1; SELECT 2" is refused before either part runs.
    if (tail && std::string_view(tail).find_first_not_of(" \t\r\n;") != std::string_view::npos)
        throw SqlError("one statement at a time");
    // SQLite prepares blank or comment-only text without an error and returns no statement.
    if (!s.stmt) throw SqlError("an empty statement");
    // SQLite would treat an unbound parameter as NULL without complaint, so a wrong count is
    // stopped here.
    if (sqlite3_bind_parameter_count(s.stmt) != static_cast<int>(params.size()))
        throw SqlError("the statement takes " + std::to_string(sqlite3_bind_parameter_count(s.stmt)) +
                       " values, " + std::to_string(params.size()) + " given");
    for (size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1, so params[0] is bound at 1.
        int at = static_cast<int>(i + 1);
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The branch is chosen at compile time for each alternative of SqlValue; a new
                // alternative without its own branch would fall into the text case.
                if constexpr (std::is_same_v<T, std::nullptr_t>)
                    sqlite3_bind_null(s.stmt, at);
                else if constexpr (std::is_same_v<T, int64_t>)
                    sqlite3_bind_int64(s.stmt, at, v);
                else if constexpr (std::is_same_v<T, double>)
                    sqlite3_bind_double(s.stmt, at, v);
                else
                    sqlite3_bind_text(s.stmt, at, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
            },
            params[i]);
    }
    SqlRows out;
    // Columns are known before the first step, so an empty table still reports its names;
    // InsertValues counts on that.
    int n = sqlite3_column_count(s.stmt);
    for (int c = 0; c < n; ++c)
        out.columns.emplace_back(sqlite3_column_name(s.stmt, c));
    int rc;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        auto& row = out.rows.emplace_back();
        for (int c = 0; c < n; ++c) {
            // SQLite types each value, not each column, so one column may yield different
            // alternatives from row to row.
            switch (sqlite3_column_type(s.stmt, c)) {
            case SQLITE_INTEGER:
                row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(s.stmt, c)));
                break;
            case SQLITE_FLOAT:
                row.emplace_back(sqlite3_column_double(s.stmt, c));
                break;
            case SQLITE_NULL:
                row.emplace_back(nullptr);
                break;
            // Text and blobs both come back as strings.
            default:
                row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, c)),
                                             static_cast<size_t>(sqlite3_column_bytes(s.stmt, c))));
            }
        }
    }
    // The loop stops at anything that is not a row. Only SQLITE_DONE means success; a broken
    // constraint, for instance, ends up here, and rows already read are dropped.
    if (rc != SQLITE_DONE)
        throw SqlError(std::string("statement failed: ") + sqlite3_errmsg(dbConnection.get()));
    // Reached only on success, so after a failure both members still describe the previous
    // statement that worked.
    dbCommand = std::string(queryString);
    dataReader = out;
    return out;
}

// The path stays set, but no method here reopens the database, so later statements throw.
void SqlHelper::CloseConnection() {
    dbConnection.reset();
    dbCommand.clear();
    dataReader = {};
}

// Returns the quoted name if the schema has such a table. Views do not count, and the comparison
// is case-sensitive although SQLite's own name lookup is not: "Bag" is refused where the table is
// "bag".
std::string SqlHelper::table(const std::string& name) {
    Statement s;
    if (!dbConnection) throw SqlError("no database is open");
    sqlite3_prepare_v2(dbConnection.get(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?",
                       -1, &s.stmt, nullptr);
    sqlite3_bind_text(s.stmt, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s.stmt) != SQLITE_ROW) throw SqlError("no table \"" + name.substr(0, 40) + "\"");
    return quoted(name);
}

std::string SqlHelper::column(const std::string& tableName, const std::string& name) {
    Statement s;
    sqlite3_prepare_v2(dbConnection.get(), "SELECT 1 FROM pragma_table_info(?) WHERE name = ?", -1, &s.stmt,
                       nullptr);
    sqlite3_bind_text(s.stmt, 1, tableName.data(), static_cast<int>(tableName.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s.stmt, 2, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s.stmt) != SQLITE_ROW)
        throw SqlError("table \"" + tableName.substr(0, 40) + "\" has no column \"" + name.substr(0, 40) +
                       "\"");
    return quoted(name);
}

SqlRows SqlHelper::ReadFullTable(const std::string& tableName) {
    return ExecuteQuery("SELECT * FROM " + table(tableName));
}

SqlRows SqlHelper::InsertValues(const std::string& tableName, const std::vector<SqlValue>& values) {
    std::string t = table(tableName);
    // The width comes from reading the table, so if the counts differ, dbCommand and dataReader
    // are left holding that SELECT. Values must follow the table's column order, as the INSERT
    // names no columns.
    size_t fieldCount = ReadFullTable(tableName).columns.size();
    if (values.size() != fieldCount) throw SqlError("values.Length!=fieldCount");
    std::string marks;
    for (size_t i = 0; i < values.size(); ++i)
        marks += i ? ", ?" : "?";
    return ExecuteQuery("INSERT INTO " + t + " VALUES (" + marks + " )", values);
}

// Columns "a" and "b" with key "id" and "=" give SET "a" = ?, "b" = ? WHERE "id" = ?. With no
// columns the SET part is empty and SQLite refuses the statement.
SqlRows SqlHelper::UpdateValues(const std::string& tableName, const std::vector<std::string>& colNames,
                                const std::vector<SqlValue>& colValues, const std::string& key,
                                const std::string& operation, const SqlValue& value) {
    sameLength(colNames, colValues, "colNames.Length!=colValues.Length");
    std::string t = table(tableName);
    std::string sql = "UPDATE " + t + " SET ";
    for (size_t i = 0; i < colNames.size(); ++i)
        sql += (i ? ", " : "") + column(tableName, colNames[i]) + " = ?";
    // A null value matches no row under "="; "IS" is the operator that finds nulls.
    sql += " WHERE " + column(tableName, key) + " " + fromList(kOperators, operation, "operator") + " ?";
    std::vector<SqlValue> params = colValues;
    // The condition's "?" stands last in the text, so its value must follow the new column values.
    params.push_back(value);
    return ExecuteQuery(sql, params);
}

// Shared by both delete forms, which differ only in the joiner. With no conditions the text ends
// at WHERE, which SQLite rejects, so an empty list cannot empty the table.
SqlRows SqlHelper::deleteWhere(const std::string& tableName, const std::vector<std::string>& colNames,
                               const std::vector<std::string>& operations,
                               const std::vector<SqlValue>& colValues, const char* joiner) {
    if (colNames.size() != colValues.size() || operations.size() != colNames.size())
        throw SqlError("colNames.Length!=colValues.Length || operations.Length!=colNames.Length || "
                       "operations.Length!=colValues.Length");
    std::string sql = "DELETE FROM " + table(tableName) + " WHERE ";
    for (size_t i = 0; i < colNames.size(); ++i)
        sql += (i ? joiner : "") + column(tableName, colNames[i]) + " " +
               fromList(kOperators, operations[i], "operator") + " ?";
    return ExecuteQuery(sql, colValues);
}

SqlRows SqlHelper::DeleteValuesOR(const std::string& tableName, const std::vector<std::string>& colNames,
                                  const std::vector<std::string>& operations,
                                  const std::vector<SqlValue>& colValues) {
    return deleteWhere(tableName, colNames, operations, colValues, " OR ");
}

SqlRows SqlHelper::DeleteValuesAND(const std::string& tableName, const std::vector<std::string>& colNames,
                                   const std::vector<std::string>& operations,
                                   const std::vector<SqlValue>& colValues) {
    return deleteWhere(tableName, colNames, operations, colValues, " AND ");
}

// These names are not in the schema yet, so they are checked by form alone. A table that already
// exists, or an empty column list, is refused by SQLite and surfaces as SqlError.
SqlRows SqlHelper::CreateTable(const std::string& tableName, const std::vector<std::string>& colNames,
                               const std::vector<std::string>& colTypes) {
    sameLength(colNames, colTypes, "colNames.Length!=colTypes.Length");
    if (!plainName(tableName))
        throw SqlError("\"" + tableName.substr(0, 40) + "\" is not a plain table name");
    std::string sql = "CREATE TABLE " + quoted(tableName) + "( ";
    for (size_t i = 0; i < colNames.size(); ++i) {
        if (!plainName(colNames[i]))
            throw SqlError("\"" + colNames[i].substr(0, 40) + "\" is not a plain column name");
        // A column gets a name and a type and nothing more, so tables made here have no declared
        // primary key or defaults.
        sql += (i ? ", " : "") + quoted(colNames[i]) + " " + fromList(kTypes, colTypes[i], "column type");
    }
    return ExecuteQuery(sql + "  ) ");
}

SqlRows SqlHelper::ReadTable(const std::string& tableName, const std::vector<std::string>& items,
                             const std::vector<std::string>& colNames,
                             const std::vector<std::string>& operations,
                             const std::vector<SqlValue>& colValues) {
    if (colNames.size() != colValues.size() || operations.size() != colNames.size())
        throw SqlError("colNames.Length!=colValues.Length || operations.Length!=colNames.Length");
    if (items.empty()) throw SqlError("nothing to read: no columns named");
    std::string sql = "SELECT ";
    // "*" is let through as it stands because column() would look for a column of that name.
    for (size_t i = 0; i < items.size(); ++i)
        sql += (i ? ", " : "") + (items[i] == "*" ? std::string("*") : column(tableName, items[i]));
    sql += " FROM " + table(tableName);
    // The first condition brings WHERE and later ones AND. Unlike deleteWhere, an empty list is
    // valid here and reads every row.
    for (size_t i = 0; i < colNames.size(); ++i)
        sql += (i ? " AND " : " WHERE ") + column(tableName, colNames[i]) + " " +
               fromList(kOperators, operations[i], "operator") + " ?";
    return ExecuteQuery(sql, colValues);
}

} // namespace tovrel
