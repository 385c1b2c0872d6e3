#pragma once
// A prepared statement. Values always travel as bound parameters, so keys and
// strings from the game or from a file can never change the meaning of the SQL.
#include <cstdint>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::detail {

class SqliteStatement {
public:
    SqliteStatement() = default;
    // Throws SqliteDb::Error when the SQL does not prepare (or the file is not a database).
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& Bind(int index, int64_t value);
    SqliteStatement& Bind(int index, double value);
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& BindNull(int index);

    // True while a row is available; false once the statement is done. Throws SqliteDb::Error.
    bool Step();
    // Ready to run again, with every parameter cleared.
    void Reset();

    // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int ColumnType(int column) const;
    int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;
    // Valid until the next Step or Reset.
    std::string_view ColumnText(int column) const;

private:
    void Finalize();

    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
};

}  // namespace engine::detail
