/*
 * Wraps one prepared statement: bind values, Step through the rows reading columns, then Reset to
 * run it again. The statement is owned and finalised here, while the connection is only borrowed
 * for error messages. Failed preparing, binding and stepping throw SqliteDb::Error; the column
 * readers report nothing.
 */
#include "engine/io/detail/SqliteStatement.h"

#include <sqlite3.h>

#include <string>
#include <utility>

#include "engine/io/detail/SqliteDb.h"

namespace engine::detail {
namespace {

[[noreturn]] void Fail(sqlite3* db, int rc, std::string_view what) {
    throw SqliteDb::Error(rc, std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db(db) {
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        Finalize();
        Fail(db, rc, sql);
    }
}

SqliteStatement::~SqliteStatement() { Finalize(); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db(std::exchange(other.db, nullptr)), stmt(std::exchange(other.stmt, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        Finalize();
        db = std::exchange(other.db, nullptr);
        stmt = std::exchange(other.stmt, nullptr);
    }
    return *this;
}

// Parameters count from 1, while the column readers below count from 0. Returning the statement
// lets binds be chained.
SqliteStatement& SqliteStatement::Bind(int index, int64_t value) {
    const int rc = sqlite3_bind_int64(stmt, index, value);
    if (rc != SQLITE_OK) Fail(db, rc, "bind");
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value) {
    const int rc = sqlite3_bind_double(stmt, index, value);
    if (rc != SQLITE_OK) Fail(db, rc, "bind");
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    // An empty view may have a null data pointer, which SQLite would bind as NULL.
    static const char kEmpty[] = "";
    const char* data = text.empty() ? kEmpty : text.data();
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's buffer may go
    // away before Step.
    const int rc = sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) Fail(db, rc, "bind");
    return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
    const int rc = sqlite3_bind_null(stmt, index);
    if (rc != SQLITE_OK) Fail(db, rc, "bind");
    return *this;
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(db, rc, sqlite3_sql(stmt) ? sqlite3_sql(stmt) : "step");
}

// Resetting comes first because SQLite refuses new bindings on a statement still in progress.
// Bindings survive a reset, so they are cleared separately; a parameter not bound again then reads
// as NULL.
void SqliteStatement::Reset() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

int SqliteStatement::ColumnType(int column) const { return sqlite3_column_type(stmt, column); }

int64_t SqliteStatement::ColumnInt(int column) const { return sqlite3_column_int64(stmt, column); }

double SqliteStatement::ColumnDouble(int column) const { return sqlite3_column_double(stmt, column); }

// The view points into SQLite's memory and lasts only until the next Step, Reset or Finalize, so
// copy the text to keep it.
std::string_view SqliteStatement::ColumnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    // Asked after the text, since fetching it may convert the value and change its length.
    const int bytes = sqlite3_column_bytes(stmt, column);
    // A NULL column gives an empty view, just as empty text does; ColumnType tells them apart.
    if (!text) return {};
    return {text, static_cast<size_t>(bytes)};
}

void SqliteStatement::Finalize() {
    if (stmt) sqlite3_finalize(stmt);
    stmt = nullptr;
}

}  // namespace engine::detail
