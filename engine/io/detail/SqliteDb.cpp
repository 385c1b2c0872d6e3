/*
 * Opens, uses and closes one SQLite connection, turning failed result codes into exceptions that
 * carry the code and a message. The handle has a single owner: a move leaves the source null, and
 * Close accepts null, so destroying a moved-from or never opened object does nothing.
 */
#include "engine/io/detail/SqliteDb.h"

#include <sqlite3.h>

#include <cstdio>
#include <utility>

namespace engine::detail {

bool SqliteDb::Error::IsDamagedFile() const {
    // The low byte of an extended result code is its primary code: 267 (SQLITE_CORRUPT_VTAB) &
    // 0xff gives 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

namespace {

// A file: address for the path, percent-encoding what an address would read as
// its own syntax.
std::string FileUri(const std::filesystem::path& file, const char* query) {
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        // For example "a?b.db" becomes "file:a%3Fb.db"; left as it was, the '?' would end the path
        // and start the query.
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + query;
}

}  // namespace

SqliteDb::SqliteDb(const std::filesystem::path& file, Mode mode) {
    int rc = SQLITE_OK;
    switch (mode) {
        case Mode::ReadWrite:
            rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            break;
        case Mode::ReadOnly:
            rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
            break;
        case Mode::Immutable:
            // immutable is an address parameter, so this mode needs both the file: form and
            // SQLITE_OPEN_URI.
            rc = sqlite3_open_v2(FileUri(file, "?immutable=1").c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            break;
    }
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. It holds the message, so the
        // text is copied before Close releases it.
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        Close();
        throw Error(rc, message);
    }
    sqlite3_extended_result_codes(db, 1);
}

SqliteDb::~SqliteDb() { Close(); }

SqliteDb::SqliteDb(SqliteDb&& other) noexcept : db(std::exchange(other.db, nullptr)) {}

SqliteDb& SqliteDb::operator=(SqliteDb&& other) noexcept {
    if (this != &other) {
        Close();
        db = std::exchange(other.db, nullptr);
    }
    return *this;
}

void SqliteDb::Exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errstr(rc);
        // SQLite allocated this message, so it must be freed here, after the copy and before the
        // throw.
        sqlite3_free(message);
        throw Error(rc, std::string(sql) + ": " + text);
    }
}

void SqliteDb::Check(int rc, const char* what) const {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
    throw Error(rc, std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

void SqliteDb::Close() {
    // close_v2 stays safe even if a statement outlived us by mistake: the
    // connection closes once the last statement is finalised.
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

}  // namespace engine::detail
