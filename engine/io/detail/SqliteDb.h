#pragma once
// An owned SQLite connection. Errors surface as SqliteDb::Error so callers can
// tell a file that is not a database (or is damaged) from one that cannot be
// reached at all, which need different handling.
#include <filesystem>
#include <stdexcept>
#include <string>

struct sqlite3;

namespace engine::detail {

class SqliteDb {
public:
    class Error : public std::runtime_error {
    public:
        Error(int code, const std::string& what) : std::runtime_error(what), code(code) {}
        int Code() const { return code; }
        // SQLITE_NOTADB or SQLITE_CORRUPT: the bytes are not a usable database.
        bool IsDamagedFile() const;

    private:
        int code;
    };

    enum class Mode {
        ReadWrite,  // reading and writing; the file is created if missing
        ReadOnly,   // reading only; the write-ahead log is still read (needs its index file or a writable
                    // folder)
        Immutable,  // reading only, for a file nothing can change: no locks, no log, no index file
    };

    SqliteDb() = default;
    // Opens the file in the given mode. Throws Error.
    explicit SqliteDb(const std::filesystem::path& file, Mode mode = Mode::ReadWrite);
    ~SqliteDb();
    SqliteDb(SqliteDb&& other) noexcept;
    SqliteDb& operator=(SqliteDb&& other) noexcept;
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    sqlite3* Handle() const { return db; }
    // Runs fixed SQL text written in this code base (never text built from data). Throws Error.
    void Exec(const char* sql);
    // Throws Error for a failed result code, with the connection's message.
    void Check(int rc, const char* what) const;
    void Close();

private:
    sqlite3* db = nullptr;
};

}  // namespace engine::detail
