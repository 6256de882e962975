// A thin layer over one SQLite database in the writable data folder: the shipped file is copied
// there once, then statements are composed from table and column names, operators and values.
// Values are always bound as parameters; names must be the database's own tables and columns (or,
// for a new table, plain names), and operators and column types come from fixed lists, so no
// caller string can change what a statement does. Failures throw SqlError with a clear message.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {
class DataFolder;
class Resources;
} // namespace engine

namespace tovrel {

using SqlValue = std::variant<std::nullptr_t, int64_t, double, std::string>;

struct SqlError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The rows a statement returned, read whole.
struct SqlRows {
    std::vector<std::string> columns;
    std::vector<std::vector<SqlValue>> rows;
};

class SqlHelper {
public:
    // connectionString is a file name: shipped among the read-only assets, used from the data folder.
    SqlHelper(const std::string& connectionString, const engine::Resources* shipped,
              const engine::DataFolder& data);
    ~SqlHelper();
    SqlHelper(const SqlHelper&) = delete;
    SqlHelper& operator=(const SqlHelper&) = delete;

    bool isOpen() const { return dbConnection != nullptr; }

    // One statement of the game's own text, its values bound in order to the "?" in it.
    SqlRows ExecuteQuery(std::string_view queryString, const std::vector<SqlValue>& params = {});
    void CloseConnection();

    SqlRows ReadFullTable(const std::string& tableName);
    SqlRows InsertValues(const std::string& tableName, const std::vector<SqlValue>& values);
    SqlRows UpdateValues(const std::string& tableName, const std::vector<std::string>& colNames,
                         const std::vector<SqlValue>& colValues, const std::string& key,
                         const std::string& operation, const SqlValue& value);
    SqlRows DeleteValuesOR(const std::string& tableName, const std::vector<std::string>& colNames,
                           const std::vector<std::string>& operations,
                           const std::vector<SqlValue>& colValues);
    SqlRows DeleteValuesAND(const std::string& tableName, const std::vector<std::string>& colNames,
                            const std::vector<std::string>& operations,
                            const std::vector<SqlValue>& colValues);
    SqlRows CreateTable(const std::string& tableName, const std::vector<std::string>& colNames,
                        const std::vector<std::string>& colTypes);
    SqlRows ReadTable(const std::string& tableName, const std::vector<std::string>& items,
                      const std::vector<std::string>& colNames, const std::vector<std::string>& operations,
                      const std::vector<SqlValue>& colValues);

    struct Close {
        void operator()(sqlite3* db) const;
    };
    std::string path; // the writable copy
    std::unique_ptr<sqlite3, Close> dbConnection;
    std::string dbCommand; // the last statement run
    SqlRows dataReader;    // its rows

private:
    std::string table(const std::string& name);
    std::string column(const std::string& tableName, const std::string& name);
    SqlRows deleteWhere(const std::string& tableName, const std::vector<std::string>& colNames,
                        const std::vector<std::string>& operations, const std::vector<SqlValue>& colValues,
                        const char* joiner);
};

} // namespace tovrel
