/*
 * Keeps preferences in an in-memory map and mirrors them to an SQLite file from a background
 * thread. Reads answer from the map; an accepted write updates the map, then Schedule records it
 * in a pending batch. WriterLoop hands due batches to Flush, which commits each in one transaction
 * and puts it back if that fails. stateMutex guards the batch, its timing and the failure state,
 * dbMutex guards the database, and dbMutex is taken first where both are held. The map has no
 * lock, so the calls that touch it belong on one thread.
 */
#include "engine/io/PrefsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <set>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/io/detail/SqliteDb.h"
#include "engine/io/detail/SqliteStatement.h"

namespace engine {

using detail::SqliteDb;
using detail::SqliteStatement;
using Clock = std::chrono::steady_clock;

namespace {

// After a failed commit (disk full, file locked) the writer waits this long
// before trying again, so a broken disk does not turn into a busy loop.
constexpr std::chrono::milliseconds kRetryDelay{1000};
// Must equal the number inserted by kCreateSchema: if they differ, a store created by this code is
// refused by ValidateSchema the next time it is opened.
constexpr int64_t kSchemaVersion = 1;
// These numbers are written to the type column of each row, so renumbering them would make
// existing files load with the wrong types.
constexpr int kTypeInt = 0, kTypeFloat = 1, kTypeString = 2;
constexpr int kLoggedBadRows = 5;

// One transaction covers both tables and the version row. A process killed halfway leaves a file
// without a schema, which the next open treats as fresh, rather than a store with half its tables.
constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
    " ival INTEGER, fval REAL, sval TEXT);"
    "CREATE TABLE meta(name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
    "INSERT INTO meta(name, value) VALUES('schema_version', 1);"
    "COMMIT;";

struct Column {
    const char* name;
    const char* type;
    bool notNull;
    bool primaryKey;
};

// Listed in the order of the CREATE TABLE statement, because CheckColumns compares by position. A
// column added to one has to be added to the other at the same place.
constexpr Column kPrefsColumns[] = {{"key", "TEXT", true, true},
                                    {"type", "INTEGER", true, false},
                                    {"ival", "INTEGER", false, false},
                                    {"fval", "REAL", false, false},
                                    {"sval", "TEXT", false, false}};
constexpr Column kMetaColumns[] = {{"name", "TEXT", true, true}, {"value", "INTEGER", true, false}};

// A file that opened as a database but is not one of ours.
struct NotAStore {
    // Thrown by the checks below and put into the log line that tells why the file was refused.
    std::string reason;
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts matter too: tolower is undefined for a negative char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Compares a table with its expected columns by position: name, declared type, NOT NULL and
// primary key. N is deduced from the array. A table that does not exist gives no rows, so it ends
// up in the final count test as missing its columns.
template <size_t N>
void CheckColumns(sqlite3* db, const char* table, const Column (&expected)[N]) {
    SqliteStatement info(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1) ORDER BY cid");
    info.Bind(1, std::string_view(table));
    size_t count = 0;
    while (info.Step()) {
        // Tested before the array is indexed: for prefs, with five expected columns, a sixth row
        // throws here instead of reading past the end.
        if (count >= N) throw NotAStore{std::string("table ") + table + " has unexpected columns"};
        const Column& c = expected[count++];
        if (info.ColumnText(0) != c.name || !EqualsNoCase(info.ColumnText(1), c.type) ||
            (info.ColumnInt(2) != 0) != c.notNull || (info.ColumnInt(3) != 0) != c.primaryKey)
            throw NotAStore{std::string("table ") + table + " has unexpected column '" +
                            std::string(info.ColumnText(0)) + "'"};
    }
    if (count != N) throw NotAStore{std::string("table ") + table + " is missing columns"};
}

// True when the file holds no schema at all (a new or empty file), which is
// initialised in place since there is nothing to keep. Anything else must be
// exactly our schema.
bool ValidateSchema(sqlite3* db) {
    // The two indexes are the ones SQLite makes itself for the TEXT primary keys. Triggers, views
    // and further tables are not in the set, so a file that carries one is refused.
    const std::set<std::pair<std::string, std::string>> allowed = {{"table", "prefs"},
                                                                   {"table", "meta"},
                                                                   {"index", "sqlite_autoindex_prefs_1"},
                                                                   {"index", "sqlite_autoindex_meta_1"}};
    SqliteStatement objects(db, "SELECT type, name FROM sqlite_schema");
    size_t count = 0;
    while (objects.Step()) {
        std::pair<std::string, std::string> object{std::string(objects.ColumnText(0)),
                                                   std::string(objects.ColumnText(1))};
        if (!allowed.count(object))
            throw NotAStore{"unexpected " + object.first + " '" + object.second + "' in the schema"};
        ++count;
    }
    // Having no objects is the one case that returns true. A file with just one of the two tables
    // goes on and fails in CheckColumns.
    if (count == 0) return true;
    CheckColumns(db, "prefs", kPrefsColumns);
    CheckColumns(db, "meta", kMetaColumns);

    SqliteStatement version(db, "SELECT value FROM meta WHERE name = 'schema_version'");
    // The stored type is tested as well, since SQLite lets a column declared INTEGER hold text,
    // which would otherwise be converted to some number.
    if (!version.Step() || version.ColumnType(0) != SQLITE_INTEGER) throw NotAStore{"no schema version"};
    const int64_t v = version.ColumnInt(0);
    if (v != kSchemaVersion)
        throw NotAStore{"schema version " + std::to_string(v) + ", this build reads version " +
                        std::to_string(kSchemaVersion)};
    return false;
}

void QuickCheck(SqliteDb& db) {
    // The argument 1 stops the check at the first problem, so one row is enough: it is either "ok"
    // or the description of that problem.
    SqliteStatement check(db.Handle(), "PRAGMA quick_check(1)");
    if (!check.Step()) throw NotAStore{"integrity check gave no result"};
    const std::string_view result = check.ColumnText(0);
    // The description is cut to 200 bytes because it ends up in a log line.
    if (result != "ok") throw NotAStore{"integrity check failed: " + std::string(result.substr(0, 200))};
}

// Gives 16 characters, such as four digits of year through to the final Z, with no colon or space,
// so it can be part of a file name. gmtime_r fills a local struct instead of one shared between
// threads.
std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // present. MoveAside needs that, as a rename onto such a name would replace the link.
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, const std::string& suffix) {
    // Appends to the complete name, extension included: "a.db" with "-wal" gives "a.db-wal", the
    // name SQLite itself uses for the log.
    return std::filesystem::path(p.string() + suffix);
}

// SQLite keeps these beside the file; they belong to its contents. Leaving a
// foreign write-ahead log next to a fresh store would let SQLite replay it.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

// Keys in log lines: enough to recognise, never a whole 1 KiB key.
std::string Preview(std::string_view key) {
    constexpr size_t kMax = 40;
    return key.size() <= kMax ? std::string(key) : std::string(key.substr(0, kMax)) + "...";
}

// Truncates toward zero and clamps: 2.9 gives 2, -2.9 gives -2, and 3e9 gives INT_MAX. Casting a
// float outside the int range is undefined, so NaN and both ends are handled before the cast. The
// comparison is made in double, which holds INT_MAX exactly where float would round it up to
// 2147483648.
int FloatToInt(float f, int def) {
    if (std::isnan(f)) return def;
    const double d = f;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

bool SameValue(const std::variant<int, float, std::string>& a,
               const std::variant<int, float, std::string>& b) {
    // A change of type counts as a change of value: int 1 and float 1.0 differ, so the row is
    // rewritten with its new type. Past this test std::get<float>(b) cannot throw.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        // Bitwise, so NaN matches NaN and -0 differs from 0: both are stored as given.
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

}  // namespace

struct PrefsStore::Database {
    SqliteDb db;  // declared first so the statements are finalised before it closes
    // Prepared once in OpenDatabase and reused for each batch, so they are reset after stepping
    // before their next use.
    SqliteStatement begin, commit, rollback, upsert, remove, clear, checkpoint;
};

// Opening and loading finish on the calling thread before the writer exists, so the map can be
// filled without a lock. The writer is started even when the file could not be opened, because its
// flushes also retry the opening. this->file is spelled out because the parameter of the same name
// has been moved from.
PrefsStore::PrefsStore(std::filesystem::path file) : file(std::move(file)) {
    Open();
    writable = database != nullptr;
    if (!this->file.empty()) writer = std::thread(&PrefsStore::WriterLoop, this);
}

PrefsStore::~PrefsStore() {
    if (writer.joinable()) {
        {
            // The flag is set under the mutex so that the writer cannot test it, miss the change
            // and then go to sleep after the notification.
            std::lock_guard lock(stateMutex);
            stopping = true;
        }
        wake.notify_one();
        writer.join();
    }
    // With the writer joined, this last flush takes whatever is still pending and ignores the
    // retry delay. It has to come before the database is released.
    Flush(true);
    database.reset();
}

// Tries the file for writing first. If that fails, a file that is not a store goes to MoveAside,
// while one that merely cannot be written is read through OpenReadOnly. In that second case
// database stays null and new changes wait in the batch until Reopen succeeds.
void PrefsStore::Open() {
    if (file.empty()) return;
    bool notAStore = false;
    std::string problem;
    database = OpenDatabase(notAStore, problem, true);
    if (database) return;
    // The attempt may have failed partway through Load, so rows already taken over are dropped
    // before another way is tried.
    values.clear();
    totalBytes = 0;
    if (notAStore) {
        MoveAside(problem);
        return;
    }
    // Built before OpenReadOnly, which overwrites problem with its own reason; the text should
    // tell why writing failed.
    saveProblem = "cannot write " + file.string() + " (" + problem + ")";
    if (OpenReadOnly(problem)) {
        Debug::LogError("Preferences: " + saveProblem + "; playing with what it holds (" +
                        std::to_string(values.size()) + (values.size() == 1 ? " key" : " keys") +
                        "), but progress will not be saved until it can be written");
        return;
    }
    Debug::LogError("Preferences: cannot open " + file.string() + " (" + problem +
                    "); this session's preferences are kept in memory only and will not be saved");
}

// A file that refused to open for writing may still be read: read-only, or,
// when its folder cannot even hold SQLite's lock index, as an immutable file.
bool PrefsStore::OpenReadOnly(std::string& problem) {
    // An SQLite error moves on to the next mode, while a file that is not a store ends the search,
    // since its contents would be the same in either mode.
    for (SqliteDb::Mode mode : {SqliteDb::Mode::ReadOnly, SqliteDb::Mode::Immutable}) {
        try {
            SqliteDb db(file, mode);
            sqlite3* h = db.Handle();
            sqlite3_db_config(h, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
            sqlite3_db_config(h, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
            db.Exec("PRAGMA cell_size_check=ON");
            QuickCheck(db);
            // A file without a schema has nothing to load and still counts as success. The
            // connection closes on return; from then on the map alone holds the contents.
            if (!ValidateSchema(h)) Load(h);
            return true;
        } catch (const NotAStore& e) {
            // Left where it is: a file we cannot write we cannot move aside either.
            problem = e.reason;
            values.clear();
            totalBytes = 0;
            return false;
        } catch (const SqliteDb::Error& e) {
            problem = e.what();
            values.clear();
            totalBytes = 0;
        }
    }
    return false;
}

// Returns an open, checked and prepared database, or null with the reason in problem. notAStore
// tells the caller which kind of failure it was: true for foreign or damaged contents, false for
// trouble with access. The half-built Database is released on each failing path.
std::unique_ptr<PrefsStore::Database> PrefsStore::OpenDatabase(bool& notAStore, std::string& problem,
                                                               bool load) {
    notAStore = false;
    try {
        auto d = std::make_unique<Database>();
        d->db = SqliteDb(file);
        sqlite3* h = d->db.Handle();
        // The file is outside input: refuse SQL functions in its schema and
        // check b-tree cells as they are read.
        sqlite3_db_config(h, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(h, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        // Waits up to two seconds for a lock held by another connection before reporting the file
        // as busy.
        sqlite3_busy_timeout(h, 2000);
        d->db.Exec("PRAGMA cell_size_check=ON");
        QuickCheck(d->db);
        // Both checks come before the journal mode and the schema are set, as those write to the
        // file, and a foreign file should reach MoveAside with its contents as found.
        const bool fresh = ValidateSchema(h);
        // SQLite can fall back to a read-only connection when the file is write-protected, and the
        // open still succeeds. Returning null with notAStore false sends Open to the read-only
        // path.
        if (sqlite3_db_readonly(h, "main") == 1) {
            problem = "the file is read-only";
            return nullptr;
        }

        // WAL: a commit is a single append to the log, so a killed process
        // never leaves a half-written file. With WAL, synchronous=NORMAL is
        // durable against a crash of the process; Save() adds a checkpoint,
        // which syncs to the device, for the moments the OS may be next.
        {
            SqliteStatement journal(h, "PRAGMA journal_mode=WAL");
            if (journal.Step() && !EqualsNoCase(journal.ColumnText(0), "wal"))
                Debug::LogWarning("Preferences: " + file.string() + " runs in journal mode " +
                                  std::string(journal.ColumnText(0)) + " instead of WAL");
        }
        d->db.Exec("PRAGMA synchronous=NORMAL");
        if (fresh) d->db.Exec(kCreateSchema);

        // IMMEDIATE takes the write lock at the start, so a conflict with another writer shows up
        // here and not in the middle of a batch.
        d->begin = SqliteStatement(h, "BEGIN IMMEDIATE");
        d->commit = SqliteStatement(h, "COMMIT");
        d->rollback = SqliteStatement(h, "ROLLBACK");
        d->upsert = SqliteStatement(
            h, "INSERT OR REPLACE INTO prefs(key, type, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)");
        d->remove = SqliteStatement(h, "DELETE FROM prefs WHERE key = ?1");
        d->clear = SqliteStatement(h, "DELETE FROM prefs");
        d->checkpoint = SqliteStatement(h, "PRAGMA wal_checkpoint(PASSIVE)");
        if (load) Load(h);
        return d;
    } catch (const NotAStore& e) {
        notAStore = true;
        problem = e.reason;
    } catch (const SqliteDb::Error& e) {
        // An SQLite error leads to the file being moved only when it says the file is damaged. For
        // other errors the file stays where it is and Open tries to read it.
        notAStore = e.IsDamagedFile();
        problem = e.what();
    }
    return nullptr;
}

// Renames the bad file and its SQLite companions to a free name, then opens a new store at the old
// path. A second failure is not moved aside again, so this cannot loop.
void PrefsStore::MoveAside(const std::string& problem) {
    const std::filesystem::path base = WithSuffix(file, ".corrupt-" + UtcStamp());
    std::filesystem::path aside = base;
    // Never overwrite an earlier copy, even one set aside in the same second.
    auto taken = [](const std::filesystem::path& p) {
        if (Exists(p)) return true;
        for (const char* s : kSidecars)
            if (Exists(WithSuffix(p, s))) return true;
        return false;
    };
    // Tries the base name, then base-2, base-3 and so on. The companions of a candidate are tested
    // too, as they are about to be renamed to names derived from it.
    for (int n = 2; taken(aside); ++n) aside = WithSuffix(base, "-" + std::to_string(n));

    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        Debug::LogError("Preferences: " + file.string() + " is not a valid store (" + problem +
                        ") and could not be moved aside to " + aside.string() + " (" + ec.message() +
                        "); it is left untouched and this session's preferences are kept in memory only");
        saveProblem = "cannot move aside the damaged " + file.string();
        return;
    }
    for (const char* s : kSidecars) {
        const auto from = WithSuffix(file, s);
        if (!Exists(from)) continue;
        std::filesystem::rename(from, WithSuffix(aside, s), ec);
        if (ec) {
            Debug::LogError("Preferences: " + file.string() + " is not a valid store (" + problem +
                            "); moved it aside to " + aside.string() + " but could not move " +
                            from.string() + " (" + ec.message() +
                            "); this session's preferences are kept in memory only");
            saveProblem = "cannot move aside the damaged " + file.string();
            return;
        }
    }
    Debug::LogError("Preferences: " + file.string() + " is not a valid store (" + problem +
                    "); moved it aside to " + aside.string() + " and started a fresh profile");

    bool notAStore = false;
    std::string again;
    database = OpenDatabase(notAStore, again, true);
    if (!database) {
        values.clear();
        totalBytes = 0;
        saveProblem = "cannot create " + file.string() + " (" + again + ")";
        Debug::LogError("Preferences: cannot create a fresh store at " + file.string() + " (" + again +
                        "); this session's preferences are kept in memory only and will not be saved");
    }
}

// Copies the rows into the map, checking each against the limits that Store applies. A bad row is
// skipped with a warning and the rest still load, so one damaged value does not cost the player
// the others.
void PrefsStore::Load(sqlite3* db) {
    SqliteStatement rows(db, "SELECT key, type, ival, fval, sval FROM prefs");
    size_t bad = 0, rowNumber = 0;
    auto skip = [&](const std::string& why) {
        // The first five bad rows get a line each and the closing summary covers the rest: seven
        // bad rows give five lines and one total of 7.
        if (++bad <= kLoggedBadRows)
            Debug::LogWarning("Preferences: skipped row " + std::to_string(rowNumber) + " of " +
                              file.string() + ": " + why);
    };
    while (rows.Step()) {
        ++rowNumber;
        if (rows.ColumnType(0) != SQLITE_TEXT) {
            skip("the key is not text");
            continue;
        }
        const std::string_view key = rows.ColumnText(0);
        if (key.size() > kMaxKeyBytes) {
            skip("key of " + std::to_string(key.size()) + " bytes");
            continue;
        }
        if (values.size() >= kMaxEntries) {
            skip("more than " + std::to_string(kMaxEntries) + " entries");
            continue;
        }
        // A type that is not an integer becomes -1, which matches none of the known types and is
        // reported as unknown below.
        const int64_t type = rows.ColumnType(1) == SQLITE_INTEGER ? rows.ColumnInt(1) : -1;
        // Picks the column that belongs to the type: 2 for ival, 3 for fval, 4 for sval. The type
        // is asked before the value is read, because SQLite leaves it undefined after a
        // conversion.
        const int valueType = rows.ColumnType(type == kTypeInt ? 2 : type == kTypeFloat ? 3 : 4);
        std::optional<Value> value;
        if (type == kTypeInt) {
            const int64_t i = rows.ColumnInt(2);
            // SQLite integers have 64 bits: a stored 3000000000 is refused here instead of being
            // narrowed to a different number.
            if (valueType == SQLITE_INTEGER && i >= INT_MIN && i <= INT_MAX) value = static_cast<int>(i);
        } else if (type == kTypeFloat) {
            // SQLite stores NaN as NULL, so a float row without a value is NaN.
            if (valueType == SQLITE_NULL) {
                value = std::numeric_limits<float>::quiet_NaN();
            } else if (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER) {
                const double f = rows.ColumnDouble(3);
                // Infinity passes because float can represent it. A finite 1e39 is refused, being
                // above FLT_MAX, about 3.4e38, where the cast would be undefined.
                if (!std::isfinite(f) || std::fabs(f) <= FLT_MAX) value = static_cast<float>(f);
            }
        } else if (type == kTypeString) {
            if (valueType == SQLITE_TEXT && rows.ColumnText(4).size() <= kMaxStringBytes)
                value = std::string(rows.ColumnText(4));
        } else {
            skip("unknown type for key '" + Preview(key) + "'");
            continue;
        }
        if (!value) {
            skip("bad value for key '" + Preview(key) + "'");
            continue;
        }
        const size_t bytes = Bytes(std::string(key), *value);
        // The row is skipped and the loop goes on, so a smaller row further down may still fit.
        if (totalBytes + bytes > kMaxTotalBytes) {
            skip("the store's " + std::to_string(kMaxTotalBytes) + "-byte total is reached at key '" +
                 Preview(key) + "'");
            continue;
        }
        // Keys are unique in the table, so nothing is replaced here.
        totalBytes += bytes;
        values.insert_or_assign(std::string(key), std::move(*value));
    }
    if (bad > kLoggedBadRows)
        Debug::LogWarning("Preferences: skipped " + std::to_string(bad) + " bad rows of " + file.string() +
                          " in all");
}

// A stored float is converted, but a string is not parsed: a missing key, a string or a NaN gives
// the default.
int PrefsStore::GetInt(const std::string& key, int def) const {
    const auto it = values.find(key);
    if (it == values.end()) return def;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    if (const float* f = std::get_if<float>(&it->second)) return FloatToInt(*f, def);
    return def;
}

float PrefsStore::GetFloat(const std::string& key, float def) const {
    const auto it = values.find(key);
    if (it == values.end()) return def;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    // Float has 24 bits of precision, so large ints are rounded: 16777217 comes back as 16777216.
    if (const int* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
    return def;
}

// Numbers are not turned into text; a key that holds an int or a float gives the default.
std::string PrefsStore::GetString(const std::string& key, const std::string& def) const {
    const auto it = values.find(key);
    if (it == values.end()) return def;
    if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
    return def;
}

bool PrefsStore::SetInt(const std::string& key, int value) { return Store(key, value); }
bool PrefsStore::SetFloat(const std::string& key, float value) { return Store(key, value); }
bool PrefsStore::SetString(const std::string& key, const std::string& value) { return Store(key, value); }

// The cost of one entry towards the total limit: its key plus the string's length, or sizeof(int)
// for either kind of number. With a 4-byte int, "gold" set to 7 costs 8 and "name" set to "abc"
// costs 7. Adding and removing must both use this function, or totalBytes drifts.
size_t PrefsStore::Bytes(const std::string& key, const Value& value) {
    const auto* s = std::get_if<std::string>(&value);
    return key.size() + (s ? s->size() : sizeof(int));
}

bool PrefsStore::HasKey(const std::string& key) const { return values.count(key) != 0; }

void PrefsStore::DeleteKey(const std::string& key) {
    const auto it = values.find(key);
    if (it == values.end()) return;
    // The size is taken off before the erase, which invalidates the iterator. An absent key
    // returned earlier, so it schedules no delete.
    totalBytes -= Bytes(key, it->second);
    values.erase(it);
    Schedule(key, std::nullopt);
}

void PrefsStore::DeleteAll() {
    values.clear();
    totalBytes = 0;
    if (file.empty()) return;
    bool wasEmpty;
    {
        std::lock_guard lock(stateMutex);
        wasEmpty = pending.Empty();
        if (wasEmpty) firstPendingAt = Clock::now();
        // Changes queued before the clear no longer matter. Those made afterwards are added to the
        // emptied set, and Commit runs the clear first, so they survive it.
        pending.changes.clear();
        pending.clearAll = true;
    }
    if (wasEmpty) wake.notify_one();
}

// Applies the limits before touching anything, so a refused write leaves the old value in place.
// True means that the map holds the value, not that it is on disk; Save reports on that.
bool PrefsStore::Store(const std::string& key, Value value) {
    if (key.size() > kMaxKeyBytes) {
        Debug::LogError("Preferences: key '" + Preview(key) + "' of " + std::to_string(key.size()) +
                        " bytes is over the " + std::to_string(kMaxKeyBytes) + "-byte limit; not stored");
        return false;
    }
    if (const auto* s = std::get_if<std::string>(&value); s && s->size() > kMaxStringBytes) {
        Debug::LogError("Preferences: value of '" + Preview(key) + "' has " + std::to_string(s->size()) +
                        " bytes, over the " + std::to_string(kMaxStringBytes) + "-byte limit; not stored");
        return false;
    }
    const auto it = values.find(key);
    const size_t oldBytes = it != values.end() ? Bytes(key, it->second) : 0;
    const size_t newBytes = Bytes(key, value);
    // Replacing a value frees its old size first: with 100 bytes held, swapping a 10-byte entry
    // for a 30-byte one is tested as 120. The old size is part of the total, so the unsigned
    // subtraction cannot wrap.
    if (totalBytes - oldBytes + newBytes > kMaxTotalBytes) {
        Debug::LogError("Preferences: the store holds " + std::to_string(totalBytes) + " bytes; '" +
                        Preview(key) + "' would take it past " + std::to_string(kMaxTotalBytes) +
                        "; not stored");
        return false;
    }
    if (it != values.end()) {
        // Games often write the same value every frame; that must not keep the disk busy.
        if (SameValue(it->second, value)) return true;
        it->second = value;
    } else {
        // The count limit concerns new keys only; a full store still accepts new values for the
        // keys it has.
        if (values.size() >= kMaxEntries) {
            Debug::LogError("Preferences: the store holds " + std::to_string(kMaxEntries) + " keys; '" +
                            Preview(key) + "' not stored");
            return false;
        }
        values.emplace(key, value);
    }
    totalBytes = totalBytes - oldBytes + newBytes;
    // The map received a copy above and the batch takes this one, so the writer thread never reads
    // the map's strings.
    Schedule(key, std::move(value));
    return true;
}

// Queues one change, where nullopt means delete. A later change to the same key replaces the
// queued one, so a key written a hundred times before the batch is due costs one row.
void PrefsStore::Schedule(const std::string& key, std::optional<Value> value) {
    if (file.empty()) return;
    bool wasEmpty;
    {
        std::lock_guard lock(stateMutex);
        wasEmpty = pending.Empty();
        // The batch is timed from its first change and later ones do not postpone it, so a steady
        // stream of writes still reaches the disk. For the same reason the writer is woken only
        // when the batch was empty.
        if (wasEmpty) firstPendingAt = Clock::now();
        pending.changes.insert_or_assign(key, std::move(value));
    }
    if (wasEmpty) wake.notify_one();
}

// Commits on the calling thread, which therefore waits for the disk and for a flush already
// running. A store without a file gives false.
bool PrefsStore::Save() {
    if (file.empty()) return false;
    Flush(true);
    std::lock_guard lock(stateMutex);
    return writable && pending.Empty() && failureStreak == 0;
}

// Under dbMutex. Opens the file for writing again when changes wait for it;
// false while it still cannot be (tried again after kReopenDelay).
bool PrefsStore::Reopen(bool durable) {
    {
        std::lock_guard lock(stateMutex);
        if (pending.Empty()) return false;
        // A durable flush, from Save or the destructor, tries at once; the writer respects the
        // delay.
        if (!durable && Clock::now() < retryAt) return false;
    }
    bool notAStore = false;
    std::string problem;
    // Nothing is loaded here: the map already holds this session's values, which are newer than
    // the file, and it is not locked against this thread. The opening also runs without
    // stateMutex, as it can wait on a locked file while the game goes on writing.
    std::unique_ptr<Database> d = OpenDatabase(notAStore, problem, false);
    std::string logLine;
    {
        std::lock_guard lock(stateMutex);
        if (!d) {
            ++reopenFailures;
            retryAt = Clock::now() + kReopenDelay;
            // Open has already logged the first failure, so a line follows only at the 100th
            // failed attempt, the 200th and so on.
            if (reopenFailures % 100 == 0)
                logLine = "Preferences: " + file.string() + " still cannot be written (" + problem + ")";
        } else {
            logLine =
                "Preferences: " + file.string() + " can be written again; saving the progress kept since";
            reopenFailures = 0;
            saveProblem.clear();
        }
    }
    if (!logLine.empty()) Debug::LogWarning(logLine);
    if (!d) return false;
    // The caller holds dbMutex, so no other flush can see the database change.
    database = std::move(d);
    writable = true;
    return true;
}

// Sleeps until a batch is due, then flushes it. Each wake-up goes back to the loop's tests, so
// spurious wake-ups and early notifications do no harm. On stopping it leaves the batch pending
// for the destructor's flush.
void PrefsStore::WriterLoop() {
    std::unique_lock lock(stateMutex);
    while (!stopping) {
        if (pending.Empty()) {
            wake.wait(lock);
            continue;
        }
        // Whichever is later wins: the age of the batch normally, the retry time after a failure.
        // Failed commits and failed reopenings both move retryAt forward, which keeps this loop
        // from spinning.
        const auto due = std::max(firstPendingAt + kBatchDelay, retryAt);
        if (Clock::now() < due) {
            wake.wait_until(lock, due);
            continue;
        }
        // Flush takes dbMutex and then stateMutex, so calling it with stateMutex held would
        // deadlock.
        lock.unlock();
        Flush(false);
        lock.lock();
    }
}

// Takes the pending batch, commits it and records the outcome. With durable set it also
// checkpoints the log, and it tries to reopen an unavailable file without waiting.
void PrefsStore::Flush(bool durable) {
    if (file.empty()) return;
    // Taking the batch under dbMutex keeps commits in the order the writes were made.
    std::lock_guard dbLock(dbMutex);
    if (!database && !Reopen(durable)) return;
    Batch batch;
    {
        std::lock_guard lock(stateMutex);
        // Leaves an empty batch behind, so writes made during the commit gather in a new one and
        // do not wait for the disk.
        batch = std::exchange(pending, Batch{});
    }
    if (!batch.Empty()) {
        const auto start = Clock::now();
        std::string error;
        try {
            Commit(batch);
        } catch (const SqliteDb::Error& e) {
            error = e.what();
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();

        std::string logLine;
        bool logAsError = false;
        {
            std::lock_guard lock(stateMutex);
            if (error.empty()) {
                ++stats.commits;
                stats.lastCommitMs = ms;
                stats.maxCommitMs = std::max(stats.maxCommitMs, ms);
                stats.totalCommitMs += ms;
                if (failureStreak > 0)
                    logLine = "Preferences: writing to " + file.string() + " works again after " +
                              std::to_string(failureStreak) + " failed commits";
                failureStreak = 0;
                saveProblem.clear();
            } else {
                ++stats.failedCommits;
                ++failureStreak;
                saveProblem = "cannot write " + file.string() + " (" + error + ")";
                // Logs the first failure of a streak and then each hundredth, so a full disk does
                // not flood the log.
                if (failureStreak == 1 || failureStreak % 100 == 0) {
                    logAsError = true;
                    logLine = "Preferences: commit to " + file.string() + " failed (" + error +
                              "); the changes stay in memory and will be retried";
                }
                // Put the batch back under anything written since; a DeleteAll
                // made since supersedes it entirely.
                if (!pending.clearAll) {
                    if (pending.Empty()) firstPendingAt = Clock::now();
                    // Restoring the flag along with the changes keeps a clear that has not reached
                    // the file. try_emplace lets newer writes win: if the failed batch had gold=5
                    // and gold=7 was set meanwhile, 7 stays.
                    pending.clearAll = batch.clearAll;
                    for (auto& [key, value] : batch.changes)
                        pending.changes.try_emplace(key, std::move(value));
                }
                retryAt = Clock::now() + kRetryDelay;
            }
        }
        // Logged outside the lock so the main thread's writes never wait on log output.
        if (!logLine.empty()) logAsError ? Debug::LogError(logLine) : Debug::Log(logLine);
    }
    // Stands outside the batch test because an earlier commit by the writer may still await its
    // checkpoint when Save finds nothing pending. On failure unsynced stays true and the next
    // durable flush tries again.
    if (durable && unsynced) {
        try {
            database->checkpoint.Step();
            database->checkpoint.Reset();
            unsynced = false;
        } catch (const SqliteDb::Error& e) {
            database->checkpoint.Reset();
            Debug::LogWarning("Preferences: checkpoint of " + file.string() + " failed: " + e.what());
        }
    }
}

// Writes the batch in one transaction, so the file gets the whole batch or none of it. On an error
// it rolls back and rethrows, and Flush then requeues the batch. Repeating it is harmless, as each
// change sets or deletes a key outright. The caller holds dbMutex and has made sure that database
// is set.
void PrefsStore::Commit(const Batch& batch) {
    Database& d = *database;
    d.begin.Step();
    d.begin.Reset();
    try {
        // Runs before the changes, which were made after the clear and would otherwise be deleted
        // with the old rows.
        if (batch.clearAll) {
            d.clear.Step();
            d.clear.Reset();
        }
        for (const auto& [key, value] : batch.changes) {
            if (!value) {
                d.remove.Bind(1, std::string_view(key)).Step();
                d.remove.Reset();
                continue;
            }
            d.upsert.Bind(1, std::string_view(key));
            if (const int* i = std::get_if<int>(&*value)) {
                d.upsert.Bind(2, int64_t{kTypeInt}).Bind(3, int64_t{*i});
            } else if (const float* f = std::get_if<float>(&*value)) {
                d.upsert.Bind(2, int64_t{kTypeFloat});
                // NaN goes in as NULL (SQLite would store NULL anyway); -0 comes back as 0,
                // since SQLite keeps integral reals as integers.
                if (!std::isnan(*f)) d.upsert.Bind(4, static_cast<double>(*f));
            } else {
                d.upsert.Bind(2, int64_t{kTypeString})
                    .Bind(5, std::string_view(std::get<std::string>(*value)));
            }
            d.upsert.Step();
            d.upsert.Reset();
        }
        d.commit.Step();
        d.commit.Reset();
    } catch (const SqliteDb::Error&) {
        // The error may have come from any of these statements, so they are all reset before the
        // rollback runs.
        d.clear.Reset();
        d.remove.Reset();
        d.upsert.Reset();
        d.commit.Reset();
        try {
            d.rollback.Step();
        } catch (const SqliteDb::Error&) {
            // Nothing more to do: the transaction is gone either way.
        }
        d.rollback.Reset();
        throw;
    }
    // Reached only after a successful commit; tells the next durable flush that the log needs a
    // checkpoint.
    unsynced = true;
}

// Copies the map, including changes not yet on disk. Each entry gets the one value field that
// matches its type, and sorting by key makes the order independent of the map's.
std::vector<PrefsStore::Entry> PrefsStore::Dump() const {
    std::vector<Entry> out;
    out.reserve(values.size());
    for (const auto& [key, value] : values) {
        Entry e;
        e.key = key;
        if (const int* i = std::get_if<int>(&value)) {
            e.type = Entry::Type::Int;
            e.i = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            e.type = Entry::Type::Float;
            e.f = *f;
        } else {
            e.type = Entry::Type::String;
            e.s = std::get<std::string>(value);
        }
        out.push_back(std::move(e));
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return out;
}

PrefsStore::Stats PrefsStore::GetStats() const {
    std::lock_guard lock(stateMutex);
    return stats;
}

// Tells whether the file has been opened for writing. It stays true while commits fail;
// SavesProgress turns false then, until one succeeds.
bool PrefsStore::IsPersistent() const { return writable; }

bool PrefsStore::SavesProgress() const {
    std::lock_guard lock(stateMutex);
    return writable && failureStreak == 0;
}

std::string PrefsStore::SaveProblem() const {
    std::lock_guard lock(stateMutex);
    // Checked first because a store without a file never attempts a save, so no problem would be
    // recorded for it.
    if (file.empty()) return "the preferences have no file";
    return saveProblem;
}

}  // namespace engine
