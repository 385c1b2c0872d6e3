/*
 * Exercises a key-value store kept in an SQLite file, from defaults and number conversion to what
 * is left after a kill, a full disk or damaged bytes. The usual path is that one store writes and
 * goes out of scope, then a second store opens the same file and its contents are compared. Raw
 * SQLite connections and direct byte writes prepare or inspect the file without going through the
 * store. The fixture supplies a temp folder and an emptied log capture, and the captured lines
 * back the expectations about errors. Where cases within one test need a fresh file, the test
 * calls temp.Clear() itself.
 */
#include "engine/io/PrefsStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/core/Debug.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::Debug;
using engine::LogLevel;
using engine::PrefsStore;
using Value = std::variant<int, float, std::string>;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

class PrefsStoreTest : public ::testing::Test {
protected:
    // The capture is reached through static calls and does not belong to the fixture, so lines
    // left by an earlier test would otherwise count in AnyError() and ErrorLineNames().
    void SetUp() override { Debug::ClearCaptured(); }

    // Only composes the path; the file appears once a store or one of the helpers below writes it.
    fs::path File() const { return folder / "prefs.db"; }

    // Copies moved aside, without their SQLite sidecar files.
    std::vector<fs::path> Aside() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name.find(".corrupt-") == std::string::npos) continue;
            // SQLite names a sidecar by appending to the database name, so the log of a moved copy
            // carries the ".corrupt-" marker as well. Counting it would make one copy look like
            // two.
            if (name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal")) continue;
            out.push_back(e.path());
        }
        // Directory iteration has no specified order; sorting gives aside[0] and aside[1] a stable
        // meaning.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Both paths have to stand in the same error line; two lines naming one each do not count.
    // Passing one path twice asks for just that path.
    static bool ErrorLineNames(const fs::path& a, const fs::path& b) {
        for (const auto& line : Debug::Captured())
            if (line.level == LogLevel::Error && line.text.find(a.string()) != std::string::npos &&
                line.text.find(b.string()) != std::string::npos)
                return true;
        return false;
    }

    // Looks at what was captured since the last ClearCaptured(), and lines below Error level do
    // not count. A test that provokes an error on purpose has to clear the capture before it
    // expects silence.
    static bool AnyError() {
        for (const auto& line : Debug::Captured())
            if (line.level == LogLevel::Error) return true;
        return false;
    }

    // Declared before folder because members are initialised in declaration order and folder is
    // built from temp.path().
    testkit::TempFolder temp{"taxi-prefs-test"};
    const fs::path folder = temp.path();
};

// Binary mode keeps the bytes exact for comparisons with a copy set aside. A file that cannot be
// opened reads as an empty string.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates first, so shorter content leaves no tail of the old file behind. Empty content still
// creates the file, which the empty-file case relies on.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL against a file directly, to build files the store did not write.
void Sql(const fs::path& file, const std::string& sql) {
    // sqlite3_exec runs the statements in the string one after another, so one call can create a
    // table and fill it. A failed ASSERT here returns from this helper only, and the calling test
    // goes on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // Copied before sqlite3_free releases the text. The result is asserted last so that the
    // connection is closed on failure too.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// A key's value as committed to the file, read through a connection of its
// own as another process would see it; nullopt while it is not there.
std::optional<std::string> Committed(const fs::path& file, const std::string& key) {
    // COALESCE takes whichever value column is filled, so an int 42 comes back as "42" whatever
    // its type column says. A row whose three value columns are NULL, as for a stored NaN, gives
    // nullopt just like a missing row.
    sqlite3* db = nullptr;
    std::optional<std::string> out;
    // Opens without the create flag: a caller polling before the store has made its file must not
    // create an empty one in its place.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        // The store may be committing at this moment; the timeout waits up to a second for its
        // lock instead of failing at once.
        sqlite3_busy_timeout(db, 1000);
        sqlite3_stmt* st = nullptr;
        // Preparing fails while the table does not exist yet, and the caller then sees nullopt and
        // polls again.
        if (sqlite3_prepare_v2(
                db, "SELECT COALESCE(CAST(ival AS TEXT), CAST(fval AS TEXT), sval) FROM prefs WHERE key = ?1",
                -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
                out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        // A statement still open would make sqlite3_close refuse. Finalizing is harmless when
        // preparing failed, since st is null then.
        sqlite3_finalize(st);
    }
    // Runs after a failed open too, because sqlite3_open_v2 usually hands out a handle even then,
    // and that handle has to be released.
    sqlite3_close(db);
    return out;
}

// Waits until `done` holds, for at most `limit`: a condition with a deadline,
// never a guess at how long the background writer takes on a loaded machine.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 60s) {
    // Uses the steady clock, so a change of the system time neither cuts the wait short nor
    // stretches it.
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        // Asks once more at the deadline: the condition may have become true during the last
        // sleep.
        if (Clock::now() >= deadline) return done();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// The alternative held by the variant picks the setter, so the type of a literal in a case table
// matters: 0 goes to SetInt, 0.f to SetFloat.
void Put(PrefsStore& store, const std::string& key, const Value& v) {
    if (const int* i = std::get_if<int>(&v))
        store.SetInt(key, *i);
    else if (const float* f = std::get_if<float>(&v))
        store.SetFloat(key, *f);
    else
        store.SetString(key, std::get<std::string>(v));
}

// Reads with the getter matching the default's type.
Value Read(const PrefsStore& store, const std::string& key, const Value& def) {
    // The result keeps the getter's type, and variants holding different alternatives never
    // compare equal. An expected value of 1 therefore matches an int 1 but not a float 1.0.
    if (const int* i = std::get_if<int>(&def)) return store.GetInt(key, *i);
    if (const float* f = std::get_if<float>(&def)) return store.GetFloat(key, *f);
    return store.GetString(key, std::get<std::string>(def));
}

// An entry as text, floats by their bits, so NaN and -0 compare exactly.
std::string Describe(const PrefsStore::Entry& e) {
    // A key over 60 bytes is shown as its first 20 and its length, which keeps failure output
    // readable for the longest key allowed. Strings are shortened below in the same way, to their
    // size and first 40 bytes.
    std::string key =
        e.key.size() > 60 ? e.key.substr(0, 20) + "...(" + std::to_string(e.key.size()) + ")" : e.key;
    switch (e.type) {
        case PrefsStore::Entry::Type::Int:
            return key + " int " + std::to_string(e.i);
        case PrefsStore::Entry::Type::Float: {
            // memcpy reads the float's bits without breaking aliasing rules; 1.0f, for instance,
            // is described as 1065353216.
            uint32_t bits;
            std::memcpy(&bits, &e.f, sizeof bits);
            return key + " float " + std::to_string(bits);
        }
        case PrefsStore::Entry::Type::String:
            return key + " string " + std::to_string(e.s.size()) + ":" + e.s.substr(0, 40);
    }
    // Reached only if type holds none of the three enumerators handled above.
    return key;
}

// Keeps the order of the entries, so comparing two results also compares the order in which Dump()
// lists them.
std::vector<std::string> Describe(const std::vector<PrefsStore::Entry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(Describe(e));
    return out;
}

TEST(PrefsStoreDefaults, ImplicitDefaultsForAbsentKeys) {
    PrefsStore store(fs::path{});  // memory only
    EXPECT_EQ(store.GetInt("Missing"), 0);
    EXPECT_EQ(store.GetFloat("Missing"), 0.f);
    EXPECT_EQ(store.GetString("Missing"), "");
    EXPECT_FALSE(store.HasKey("Missing"));
    // A stored 0 equals the implicit default, so GetInt alone could not tell it from an absent
    // key; HasKey has to.
    store.SetInt("Present", 0);
    EXPECT_TRUE(store.HasKey("Present"));
    EXPECT_FALSE(store.HasKey("present")) << "keys are case-sensitive";
    store.DeleteKey("Present");
    EXPECT_FALSE(store.HasKey("Present"));
    // After the deletion the caller's 7 comes back, not the 0 that was stored.
    EXPECT_EQ(store.GetInt("Present", 7), 7);
}

// Runs one table twice, against the store that took the writes and against one that loaded them
// from the file, so a conversion that depends on where the value came from shows up.
TEST_F(PrefsStoreTest, ReadsGiveDefaultsOnlyWhenAbsentAndConvertNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::optional<Value> earlier;  // written first, then replaced by `stored`
        std::optional<Value> stored;   // nullopt: the key is absent
        Value def;                     // its type picks the getter
        Value expected;
    };
    // The number cases follow three rules: truncation toward zero (-1.9 gives -1), saturation at
    // the int limits (3e9 gives INT_MAX), and the default for NaN, which has no int to go to.
    // INT_MAX read as float is 2147483648 because a float's 24-bit significand cannot hold
    // 2147483647 and rounds it up.
    const std::vector<Case> cases = {
        {"absent int", {}, {}, 7, 7},
        {"absent float", {}, {}, 2.5f, 2.5f},
        {"absent string", {}, {}, std::string("d"), std::string("d")},
        {"stored zero is not absent", {}, 0, 7, 0},
        {"stored empty string is not absent", {}, std::string(), std::string("d"), std::string()},
        {"stored 0.0 is not absent", {}, 0.f, 3.5f, 0.f},
        {"float 1.0 read as int", {}, 1.f, 9, 1},
        {"int 1 read as float", {}, 1, 9.f, 1.f},
        {"int 0 read as float", {}, 0, 9.f, 0.f},
        {"float 0.6 truncates", {}, 0.6f, 9, 0},
        {"float -0.6 truncates toward zero", {}, -0.6f, 9, 0},
        {"float -1.9 truncates toward zero", {}, -1.9f, 9, -1},
        {"float 2.99 truncates", {}, 2.99f, 9, 2},
        {"float above int range saturates", {}, 3e9f, 9, INT_MAX},
        {"float below int range saturates", {}, -3e9f, 9, INT_MIN},
        {"infinity saturates", {}, inf, 9, INT_MAX},
        {"minus infinity saturates", {}, -inf, 9, INT_MIN},
        {"NaN read as int gives the default", {}, nan, 9, 9},
        {"INT_MAX read as float", {}, INT_MAX, 0.f, 2147483648.f},
        {"string read as int gives the default", {}, std::string("5"), 3, 3},
        {"string read as float gives the default", {}, std::string("2.5"), 1.f, 1.f},
        {"int read as string gives the default", {}, 5, std::string("d"), std::string("d")},
        {"float read as string gives the default", {}, 5.f, std::string("d"), std::string("d")},
        {"int replaced by a string", 5, std::string("x"), 9, 9},
        {"string replaced by a float", std::string("x"), 2.5f, 0, 2},
        {"float replaced by an int", 2.5f, 4, std::string("d"), std::string("d")},
    };
    // One key per row of the table keeps the cases apart although they share one store.
    auto key = [](size_t i) { return "Key" + std::to_string(i); };
    {
        // The inner scope ends the store without a Save(), so the second pass also relies on
        // pending changes being written when a store is destroyed.
        PrefsStore store(File());
        for (size_t i = 0; i < cases.size(); ++i) {
            if (cases[i].earlier) Put(store, key(i), *cases[i].earlier);
            if (cases[i].stored) Put(store, key(i), *cases[i].stored);
        }
        for (size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(Read(store, key(i), cases[i].def), cases[i].expected) << cases[i].name << " (live)";
    }
    // Types must survive the file too: SQLite's column affinities must not turn 1.0 into 1 or "5" into 5.
    PrefsStore reopened(File());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Read(reopened, key(i), cases[i].def), cases[i].expected) << cases[i].name << " (reopened)";
}

TEST_F(PrefsStoreTest, EveryKindOfValueSurvivesReopen) {
    // Taken from the live store but compared after it is gone, hence declared outside its scope.
    std::vector<std::string> expected;
    {
        PrefsStore store(File());
        store.SetInt("Coins", 1500);
        store.SetFloat("Volume", 0.75f);
        // The two escaped bytes are one UTF-8 letter. The space after them also ends the hex
        // escape, which would otherwise swallow the "d" of the next word as another digit.
        store.SetString("Name", "Taxi \xC3\xBC driver");
        store.SetInt("Min", INT_MIN);
        store.SetInt("Max", INT_MAX);
        store.SetFloat("Big", FLT_MAX);
        store.SetFloat("Inf", std::numeric_limits<float>::infinity());
        store.SetFloat("NaN", std::numeric_limits<float>::quiet_NaN());
        store.SetFloat("Tiny", std::numeric_limits<float>::denorm_min());
        store.SetString("Empty", "");
        // The explicit length 3 is needed: built from the literal alone, the string would stop at
        // the zero byte and hold just "a".
        store.SetString("Nul", std::string("a\0b", 3));
        // Exactly at the limit, as is the long key below. RefusesWhatItCouldNotReadBack covers one
        // byte more.
        store.SetString("Longest", std::string(PrefsStore::kMaxStringBytes, 'x'));
        store.SetString("Robert'); DROP TABLE prefs;--", "quotes are data");
        store.SetInt("", 3);
        store.SetInt(std::string(PrefsStore::kMaxKeyBytes, 'k'), 4);
        store.SetInt("case", 1);
        store.SetInt("Case", 2);
        // Saved first and deleted afterwards, so the deletion has to remove a row already in the
        // file and not merely drop a pending write.
        store.SetInt("Deleted", 1);
        store.Save();
        store.DeleteKey("Deleted");
        // Both writes follow the Save(), so the key changes its type while still pending.
        store.SetInt("Retyped", 1);
        store.SetString("Retyped", "now text");
        expected = Describe(store.Dump());
    }
    // Comparing descriptions instead of raw values lets the NaN entry match itself.
    EXPECT_EQ(Describe(PrefsStore(File()).Dump()), expected);
    EXPECT_FALSE(AnyError());
}

// The three keys stand for the three states DeleteAll() can meet: already in the file, still
// pending, and written afterwards. Only the last may be there after reopening.
TEST_F(PrefsStoreTest, DeleteAllClearsCommittedAndUnsavedKeys) {
    {
        PrefsStore store(File());
        store.SetInt("Committed", 1);
        store.Save();
        store.SetInt("Unsaved", 2);
        store.DeleteAll();
        store.SetInt("After", 3);
    }
    PrefsStore reopened(File());
    EXPECT_EQ(Describe(reopened.Dump()), std::vector<std::string>{"After int 3"});
}

// A second store on the same file sees only what was committed.
TEST_F(PrefsStoreTest, WritesReachTheFileWithoutClosing) {
    struct Case {
        const char* name;
        bool save;  // else: only wait for the background writer
    };
    for (const Case& c : {Case{"Save()", true}, Case{"background writer", false}}) {
        SCOPED_TRACE(c.name);
        // Without this the second case would find the first case's values in the file and pass
        // before its own writer had done anything.
        temp.Clear();
        PrefsStore store(File());
        store.SetInt("Coins", 42);
        store.SetString("Car", "Yellow");
        if (c.save)
            EXPECT_TRUE(store.Save());
        else
            ASSERT_TRUE(WaitFor([&] {
                return Committed(File(), "Coins") == "42" && Committed(File(), "Car") == "Yellow";
            })) << "the writer commits without being asked";
        // The first store is still open here, so what this one reads cannot have come from the
        // flush at closing.
        PrefsStore other(File());
        EXPECT_EQ(other.GetInt("Coins"), 42);
        EXPECT_EQ(other.GetString("Car"), "Yellow");
    }
}

TEST_F(PrefsStoreTest, WritesMadeDuringCommitsAreNotLost) {
    // Writes are paced so that background commits (and a Save) keep running
    // while they are made, as in a running game; the values are large enough
    // for each commit to take a while.
    constexpr int kKeys = 300, kRounds = 4;
    // The number in front makes each write distinct: round 3 gives K5 the value 3 * 300 + 5 = 905,
    // followed by 4096 dots.
    auto value = [](int v) { return std::to_string(v) + std::string(4096, '.'); };
    {
        PrefsStore store(File());
        for (int round = 0; round < kRounds; ++round) {
            for (int k = 0; k < kKeys; ++k) {
                store.SetString("K" + std::to_string(k), value(round * kKeys + k));
                std::this_thread::sleep_for(100us);
            }
            // One explicit Save() halfway through, with more writes to come, so that both ways of
            // committing take part.
            if (round == 1) store.Save();
        }
    }
    PrefsStore reopened(File());
    // Each key must hold the last round's value. K5 showing 605 instead of 905 would mean that the
    // final write was lost behind an earlier one.
    for (int k = 0; k < kKeys; ++k)
        ASSERT_EQ(reopened.GetString("K" + std::to_string(k)), value((kRounds - 1) * kKeys + k))
            << "key K" << k;
}

TEST_F(PrefsStoreTest, BurstsAreBatchedAndUnchangedValuesCostNoCommit) {
    PrefsStore store(File());
    const auto start = Clock::now();
    // Every key is new, so each of the 2000 calls is a real change.
    for (int i = 0; i < 2000; ++i) store.SetInt("Stat" + std::to_string(i), i);
    // The writer gathers for kBatchDelay after the first unsaved write, so a
    // burst makes at most one commit per such stretch it lasted, and one after.
    // A burst that is not cut short by a busy machine is one or two commits.
    const auto burst = Clock::now() - start;
    // Stat1999 is the last write of the burst, and commits keep the order of writes, so seeing it
    // means the earlier ones are in the file too.
    ASSERT_TRUE(WaitFor([&] { return Committed(File(), "Stat1999") == "1999"; }));
    // The writer counts a commit just after it lands in the file; a Save with
    // nothing pending waits for that commit to finish and adds none.
    EXPECT_TRUE(store.Save());
    const uint64_t afterBurst = store.GetStats().commits;
    EXPECT_GE(afterBurst, 1u);
    // Dividing two durations gives a whole number: a burst lasting 2.5 delays allows 2 + 2 = 4
    // commits.
    EXPECT_LE(afterBurst, 2u + static_cast<uint64_t>(burst / PrefsStore::kBatchDelay))
        << "a burst of writes should be one transaction, not one per write";

    // 20000 calls that each repeat the value already held. The commit count taken above must not
    // move.
    for (int frame = 0; frame < 10; ++frame)
        for (int i = 0; i < 2000; ++i) store.SetInt("Stat" + std::to_string(i), i);
    // Save commits whatever is pending: nothing, when no value changed.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.GetStats().commits, afterBurst) << "rewriting the same values must not touch the disk";
}

// A refused write must leave what was there: Note keeps its earlier text, the overlong key adds no
// entry, and the refusal is logged as an error.
TEST_F(PrefsStoreTest, RefusesWhatItCouldNotReadBack) {
    PrefsStore store(File());
    store.SetString("Note", "kept");
    store.SetString("Note", std::string(PrefsStore::kMaxStringBytes + 1, 'x'));
    store.SetInt(std::string(PrefsStore::kMaxKeyBytes + 1, 'k'), 1);
    EXPECT_EQ(store.GetString("Note"), "kept");
    EXPECT_EQ(store.Dump().size(), 1u);
    EXPECT_TRUE(AnyError());
}

// The seed fixes the bytes, so a failing case can be repeated, and different seeds give tests
// contents they can tell apart.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

TEST_F(PrefsStoreTest, AFileThatIsNotAStoreIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        // False just for the empty file: SQLite takes a file of length zero as an empty database,
        // so there is nothing to set aside and no error to report.
        bool movedAside;
    };
    // Writes about 200 kB of text so that the file spans many pages, which the truncated and
    // damaged cases need. The store is closed when the lambda returns, before the file is altered.
    auto realStore = [](const fs::path& f) {
        PrefsStore store(f);
        for (int i = 0; i < 200; ++i)
            store.SetString("Text" + std::to_string(i), std::string(1000, 'a' + i % 26));
    };
    const std::vector<Case> cases = {
        {"garbage bytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(8192, 1)); }, true},
        {"a short text file", [](const fs::path& f) { WriteBytes(f, "coins=100\n"); }, true},
        {"a database with another schema",
         [](const fs::path& f) {
             Sql(f,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT); INSERT INTO prefs VALUES('a', 'b');");
         },
         true},
        {"a store with an extra trigger",
         [&](const fs::path& f) {
             realStore(f);
             // The tables are right, but this trigger would empty prefs after each insert.
             // Checking the tables alone would let such a file through.
             Sql(f, "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;");
         },
         true},
        {"a store of a newer schema version",
         [&](const fs::path& f) {
             realStore(f);
             Sql(f, "UPDATE meta SET value = 2 WHERE name = 'schema_version';");
         },
         true},
        {"a truncated store",
         [&](const fs::path& f) {
             realStore(f);
             // The first half still begins with a valid SQLite header, so the damage cannot be
             // seen from the start of the file.
             fs::resize_file(f, fs::file_size(f) / 2);
         },
         true},
        {"a store with a damaged page",
         [&](const fs::path& f) {
             realStore(f);
             std::string bytes = ReadBytes(f);
             // The replacement below covers bytes 8192 to 12287, so the file has to be longer than
             // 12288 bytes for the damage to lie inside it. A failure here leaves the lambda, not
             // the test.
             ASSERT_GT(bytes.size(), 3 * 4096u);
             bytes.replace(2 * 4096, 4096, RandomBytes(4096, 2));
             WriteBytes(f, bytes);
         },
         true},
        {"an empty file", [](const fs::path& f) { WriteBytes(f, ""); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        temp.Clear();
        c.make(File());
        // Has to be read before the store opens, since opening is what moves the file away.
        const std::string original = ReadBytes(File());
        // Building the case may itself run a store; only lines logged while opening the bad file
        // should count.
        Debug::ClearCaptured();
        {
            PrefsStore store(File());
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_TRUE(store.Dump().empty());
            store.SetInt("Fresh", 1);
        }
        const auto aside = Aside();
        if (c.movedAside) {
            // An ASSERT, because aside[0] is used right after it.
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(ReadBytes(aside[0]), original) << "the copy set aside must be the file as it was";
            EXPECT_TRUE(aside[0].filename().string().starts_with("prefs.db.corrupt-"));
            EXPECT_TRUE(ErrorLineNames(File(), aside[0])) << "the error line names both paths";
        } else {
            EXPECT_TRUE(aside.empty());
            EXPECT_FALSE(AnyError());
        }
        Debug::ClearCaptured();
        // A second opening must find a sound file: the same number of copies as before and no new
        // error.
        PrefsStore reopened(File());
        EXPECT_EQ(reopened.GetInt("Fresh"), 1) << "the fresh store is a working store";
        EXPECT_EQ(Aside().size(), aside.size());
        EXPECT_FALSE(AnyError());
    }
}

// Not a bad file but an unreachable one: nothing may be moved or created,
// and the session still runs on a memory-only store.
TEST_F(PrefsStoreTest, AnUnreachableFileLeavesTheStoreInMemoryOnly) {
    // This folder is made to stand where a file is expected, while "missing" is never created and
    // must still not exist afterwards.
    fs::create_directory(folder / "a-folder");
    for (const fs::path& path : {folder / "missing" / "prefs.db", folder / "a-folder"}) {
        SCOPED_TRACE(path.string());
        Debug::ClearCaptured();
        {
            PrefsStore store(path);
            EXPECT_FALSE(store.IsPersistent());
            store.SetInt("Coins", 5);
            EXPECT_EQ(store.GetInt("Coins"), 5);
            store.Save();
        }
        // No second path is involved as nothing was moved, so the same path is passed twice.
        EXPECT_TRUE(ErrorLineNames(path, path));
        EXPECT_TRUE(Aside().empty());
        EXPECT_FALSE(fs::exists(folder / "missing"));
        EXPECT_TRUE(fs::is_directory(folder / "a-folder"));
    }
}

// Makes a file or folder unwritable in a way that holds for root too (the
// immutable attribute; plain permission bits for anyone else). Undone when the
// guard goes. `ok` is false where the file system offers neither.
class WriteProtect {
public:
    explicit WriteProtect(fs::path path) : path_(std::move(path)) { ok = Set(true); }
    // An immutable file cannot be deleted even by root, so the protection has to be gone before
    // the temp folder is emptied.
    ~WriteProtect() { Lift(); }
    void Lift() {
        // ok also records that the protection is in force, so the destructor does nothing after an
        // earlier Lift().
        if (ok) Set(false);
        ok = false;
    }
    bool ok = false;

private:
    bool Set(bool on) {
        // Permission bits do not stop root, hence the two ways. A folder keeps its execute bits,
        // as without them the files inside could not be reached at all. Lifting sets 0755 or 0644,
        // not the mode found before.
        if (::geteuid() != 0) {
            const bool dir = fs::is_directory(path_);
            return ::chmod(path_.c_str(), on ? (dir ? 0555 : 0444) : (dir ? 0755 : 0644)) == 0;
        }
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        // Changes one bit of the flags just read, so the file's other attributes stay. If reading
        // them failed, nothing is written.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }
    fs::path path_;
};

// Counts matching lines, not just whether there is one, so that a test can require a message to
// appear exactly once.
int ErrorsContaining(const std::string& text) {
    int n = 0;
    for (const auto& line : Debug::Captured())
        if (line.level == LogLevel::Error && line.text.find(text) != std::string::npos) ++n;
    return n;
}

// The store cannot be written: what it holds is still played with, the player
// is told once that progress is not saved, and once the file can be written
// again everything changed meanwhile reaches it.
TEST_F(PrefsStoreTest, AnUnwritableStoreIsReadAndWrittenOnceItCanBe) {
    struct Case {
        const char* what;
        fs::path protect;    // made unwritable (empty: a folder stands where the file belongs)
        bool killedWithLog;  // the last writer was killed, so the write-ahead log is still there
    };
    const Case cases[] = {
        {"read-only file", File(), false},
        {"read-only folder", folder, false},
        {"read-only folder, log left by a killed writer", folder, true},
        {"a folder in the file's place", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        temp.Clear();
        {
            PrefsStore store(File());
            store.SetInt("Coins", 777);
            store.SetString("PlayerNamePrefs", "Asha");
            ASSERT_TRUE(store.Save());
            if (c.killedWithLog) {
                // A second connection keeps the log from being folded in when the store closes.
                sqlite3* reader = nullptr;
                ASSERT_EQ(sqlite3_open(File().c_str(), &reader), SQLITE_OK);
                store.SetInt("Coins", 778);
                ASSERT_TRUE(store.Save());
                // Copied while the store is open, because SQLite removes the log when the last
                // connection closes. The copy is put back once the store is gone, to stand for a
                // writer that never got to close.
                fs::copy_file(File().string() + "-wal", folder / "log-copy");
                sqlite3_close(reader);
            }
        }
        if (c.killedWithLog)
            fs::copy_file(folder / "log-copy", File().string() + "-wal",
                          fs::copy_options::overwrite_existing);
        // The killed writer's last saved value was 778; in the other cases 777 is the last one.
        const int held = c.killedWithLog ? 778 : 777;
        if (c.protect.empty()) {
            // The file and the folder share one name, so the file has to go first. What it held
            // goes with it, which is why this case expects 0 and an empty name below.
            fs::remove(File());
            fs::create_directory(File());
        }
        // Optional because the folder case protects nothing. It outlives the store opened below
        // and is destroyed before the next round clears the folder.
        std::optional<WriteProtect> guard;
        if (!c.protect.empty()) {
            guard.emplace(c.protect);
            // GTEST_SKIP returns from the whole test, so the remaining cases are not run either.
            if (!guard->ok) GTEST_SKIP() << "this file system cannot make a file unwritable";
        }
        Debug::ClearCaptured();
        {
            PrefsStore store(File());
            EXPECT_EQ(store.GetInt("Coins"), c.protect.empty() ? 0 : held);
            EXPECT_EQ(store.GetString("PlayerNamePrefs"), c.protect.empty() ? "" : "Asha");
            EXPECT_FALSE(store.SavesProgress());
            EXPECT_NE(store.SaveProblem().find(File().string()), std::string::npos) << store.SaveProblem();
            // Already 1 right after opening: the store finds out and says so before anything is
            // written.
            EXPECT_EQ(ErrorsContaining("will not be saved"), 1);
            // A write is accepted although it cannot be saved yet. It stays pending through both
            // failed saves, and the later successful one has to deliver it.
            EXPECT_TRUE(store.SetInt("Coins", 900));
            EXPECT_EQ(store.GetInt("Coins"), 900);
            EXPECT_FALSE(store.Save());
            EXPECT_FALSE(store.Save());
            EXPECT_EQ(ErrorsContaining("will not be saved"), 1) << "said once";

            // Writable again: the next save writes everything changed meanwhile.
            if (guard) guard->Lift();
            // The folder is empty, so a plain remove clears the place for a new file.
            if (c.protect.empty()) fs::remove(File());
            EXPECT_TRUE(store.Save());
            EXPECT_TRUE(store.SavesProgress());
            EXPECT_EQ(store.SaveProblem(), "");
        }
        PrefsStore reopened(File());
        EXPECT_EQ(reopened.GetInt("Coins"), 900);
        // In the folder case the old name went with the file and was not written again, so just
        // Coins comes back.
        EXPECT_EQ(reopened.GetString("PlayerNamePrefs"), c.protect.empty() ? "" : "Asha");
        EXPECT_TRUE(Aside().empty());
    }
}

// A full disk, on a small file system of its own: commits fail and are kept,
// the store says progress is not saved, and the writer retries by itself.
TEST_F(PrefsStoreTest, AFullDiskKeepsChangesUntilThereIsRoom) {
    const fs::path disk = folder / "disk";
    fs::create_directories(disk);
    // Mounting needs privileges that an ordinary user lacks, so the test is skipped where it is
    // refused.
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    // Declared before the stores and therefore destroyed after them, also when an ASSERT leaves
    // the test early. The detach flag lets the unmount go through even if something still has a
    // file open there.
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk};
    const fs::path file = disk / "prefs.db";
    {
        // The store is created while there is room, so what fails later is a commit and not the
        // making of the file.
        PrefsStore store(file);
        store.SetInt("Coins", 777);
        ASSERT_TRUE(store.Save());
    }
    // Fill what is left.
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Writes until the stream reports failure, which here means that the file system is full.
        while (filler.write(block.data(), block.size())) {
        }
    }
    Debug::ClearCaptured();
    PrefsStore store(file);
    EXPECT_EQ(store.GetInt("Coins"), 777);
    // Eight notes of 16 KiB make 128 KiB of pending text, which cannot go anywhere while the
    // filler holds the space.
    for (int i = 0; i < 8; ++i) store.SetString("Note" + std::to_string(i), std::string(16 * 1024, 'n'));
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.SavesProgress());
    EXPECT_NE(store.SaveProblem(), "");

    fs::remove(disk / "filler");
    // The loop only asks and never calls Save(), as a Save() could do the commit that is expected
    // of the background writer.
    const auto deadline = Clock::now() + 20s;
    while (!store.SavesProgress() && Clock::now() < deadline) std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(store.SavesProgress()) << "the writer retries without being asked";
    EXPECT_TRUE(store.Save());
    PrefsStore reopened(file);
    EXPECT_EQ(reopened.GetString("Note7").size(), 16u * 1024);
}

TEST_F(PrefsStoreTest, TheTotalHeldIsBounded) {
    PrefsStore store(File());
    const std::string big(PrefsStore::kMaxStringBytes, 'v');
    // Counts the strings accepted; the loop ends at the first refusal, so the next two checks
    // enclose the bound from both sides.
    size_t stored = 0;
    while (store.SetString("Big" + std::to_string(stored), big)) ++stored;
    EXPECT_LT(stored * big.size(), PrefsStore::kMaxTotalBytes);
    // The sum leaves out the keys, which take part of the total too; 64 KiB is the slack allowed
    // for that.
    EXPECT_GT((stored + 1) * big.size(), PrefsStore::kMaxTotalBytes - 64 * 1024);
    EXPECT_TRUE(AnyError());
    // Replacing a value by a smaller one always fits.
    EXPECT_TRUE(store.SetString("Big0", "small"));

    // A file written past the bound by another program loads only up to it.
    ASSERT_TRUE(store.Save());
    // The recursion yields 0 to 600, so 601 rows of 65536 bytes each, 39387136 bytes of text on
    // top of what the store saved.
    Sql(File(),
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
        "INSERT INTO prefs(key, type, sval) SELECT 'Extra' || i, 2, printf('%.*c', 65536, 'e') FROM n");
    Debug::ClearCaptured();
    PrefsStore reopened(File());
    size_t bytes = 0;
    // Adds up keys and strings alike, the same measure for what was loaded as the bound is meant
    // to limit.
    for (const auto& e : reopened.Dump()) bytes += e.key.size() + e.s.size();
    EXPECT_LE(bytes, PrefsStore::kMaxTotalBytes);
    EXPECT_TRUE(Debug::Contains("-byte total is reached"));
}

TEST_F(PrefsStoreTest, ACopySetAsideIsNeverOverwritten) {
    const std::string first = RandomBytes(4096, 3), second = RandomBytes(4096, 4);
    WriteBytes(File(), first);
    { PrefsStore store(File()); }
    WriteBytes(File(), second);  // damaged again within the same second
    { PrefsStore store(File()); }
    const auto aside = Aside();
    ASSERT_EQ(aside.size(), 2u);
    // The names need not sort in the order the copies were made, so both lists are sorted and
    // compared as sets of contents.
    std::vector<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    std::sort(contents.begin(), contents.end());
    std::vector<std::string> expected = {first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(contents, expected);
}

// Opening and closing an empty store first gives the file its tables. The rows then go in by plain
// SQL, past the checks the setters make.
TEST_F(PrefsStoreTest, BadRowsAreSkippedAndTheRestLoads) {
    { PrefsStore store(File()); }
    const std::string longKey(PrefsStore::kMaxKeyBytes + 1, 'k');
    const std::string longText(PrefsStore::kMaxStringBytes + 1, 's');
    // As the good rows show, type 0 is an int, 1 a float and 2 a string. Each bad row breaks one
    // rule: 1099511627776 is 2^40 and too large for an int, 1e300 is too large for a float, and
    // X'00FF' makes the key a blob instead of text.
    Sql(File(),
        "INSERT INTO prefs(key, type, ival, fval, sval) VALUES"
        " ('GoodInt', 0, 42, NULL, NULL),"
        " ('GoodFloat', 1, NULL, 2.5, NULL),"
        " ('GoodString', 2, NULL, NULL, 'hi'),"
        " ('FloatWithoutValue', 1, NULL, NULL, NULL),"  // how NaN is stored
        " ('" +
            longKey +
            "', 0, 1, NULL, NULL),"
            " ('LongString', 2, NULL, NULL, '" +
            longText +
            "'),"
            " ('UnknownType', 7, 1, 1.0, 'x'),"
            " ('TypeAsText', 'int', 1, NULL, NULL),"
            " ('IntOutOfRange', 0, 1099511627776, NULL, NULL),"
            " ('IntAsText', 0, 'abc', NULL, NULL),"
            " ('IntAsReal', 0, 1.5, NULL, NULL),"
            " ('FloatOutOfRange', 1, NULL, 1e300, NULL),"
            " ('FloatAsText', 1, NULL, 'abc', NULL),"
            " ('StringMissing', 2, NULL, NULL, NULL),"
            " (X'00FF', 0, 1, NULL, NULL);");
    {
        PrefsStore store(File());
        std::vector<std::string> keys;
        for (const auto& e : store.Dump()) keys.push_back(e.key);
        // Compares the whole list, so a bad row that got through fails the test just as a lost
        // good one does. The expected names are in sorted order, as Dump() returns them.
        EXPECT_EQ(keys,
                  (std::vector<std::string>{"FloatWithoutValue", "GoodFloat", "GoodInt", "GoodString"}));
        EXPECT_TRUE(std::isnan(store.GetFloat("FloatWithoutValue")));
        EXPECT_EQ(store.GetInt("GoodInt"), 42);
        EXPECT_EQ(store.GetFloat("GoodFloat"), 2.5f);
        EXPECT_EQ(store.GetString("GoodString"), "hi");
        EXPECT_TRUE(Debug::Contains("skipped"));
        // Written into the file that still has its bad rows, to show that they do not stop later
        // commits either.
        store.SetInt("GoodInt", 43);
    }
    EXPECT_TRUE(Aside().empty()) << "bad rows are not a bad file";
    EXPECT_EQ(PrefsStore(File()).GetInt("GoodInt"), 43);
}

// Writes the child reports, one int each: how many keys it has written.
bool Report(int fd, int written) { return write(fd, &written, sizeof written) == sizeof written; }
// Blocks until the child reports. It returns false once every write end is closed, so a child that
// dies early ends the wait.
bool AwaitReport(int fd, int& written) { return read(fd, &written, sizeof written) == sizeof written; }

// The child writes Key0, Key1, ... in order and is killed with SIGKILL once
// the parent has seen the first `committed` of them in the file. Everything
// committed survives, the file is still a valid store, and since commits
// keep the order of the writes, the keys in it are Key0..KeyM without a gap.
TEST_F(PrefsStoreTest, SurvivesKillNine) {
    constexpr int kKeys = 50000;  // the child's writes; it is killed long before the last
    struct Case {
        const char* name;
        int committed;   // the kill follows once Key0..Key(committed-1) are in the file
        bool whileIdle;  // the store is idle then, and the kill follows one more write
    };
    const std::vector<Case> cases = {
        {"killed right after a write that follows an idle spell", 200, true},
        {"killed while writing (1)", 300, false},
        {"killed while writing (2)", 1500, false},
        {"killed while writing (3)", 6000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        temp.Clear();
        // The first pipe carries the child's counts to the parent, the second the parent's signal
        // to go on to the child.
        int report[2], go[2];
        ASSERT_EQ(pipe(report), 0);
        ASSERT_EQ(pipe(go), 0);
        // Forked before either side has a store for this case: threads do not survive a fork, so
        // the child has to create its store, and with it the background writer, on its own side.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            close(go[1]);
            PrefsStore store(File());
            for (int i = 0; i < kKeys; ++i) {
                store.SetInt("Key" + std::to_string(i), i);
                // i + 1 is the number of keys written so far: with 200 the report follows Key199.
                if (i + 1 != c.committed) {
                    if (!c.whileIdle)
                        std::this_thread::sleep_for(100us);  // a game's pace, so commits overlap writes
                    continue;
                }
                // _exit ends the child at once, without the test program's exit handlers. Code 3
                // then fails the parent's check that the child died by the signal.
                if (!Report(report[1], i + 1)) _exit(3);
                if (c.whileIdle) {
                    char byte;
                    // Waits until the parent has seen the last key in the file, so the store has
                    // nothing pending when the next write arrives.
                    if (read(go[0], &byte, 1) != 1) _exit(3);
                    store.SetInt("Last", 1);
                    // The count includes "Last": with i at 199 it is 201.
                    if (!Report(report[1], i + 2)) _exit(3);
                    while (true) std::this_thread::sleep_for(1s);
                }
            }
            while (true) std::this_thread::sleep_for(1s);  // all written: waits for the kill
        }
        // The parent's own copy of the write end has to go, or AwaitReport would hang forever if
        // the child died.
        close(report[1]);
        close(go[0]);
        int reported = 0;
        ASSERT_TRUE(AwaitReport(report[0], reported));
        ASSERT_EQ(reported, c.committed);
        const std::string last = "Key" + std::to_string(c.committed - 1);
        // Kept in a variable and asserted later, so that the child is killed and its pipes are
        // closed even when the wait runs out.
        const bool committed = WaitFor([&] { return Committed(File(), last).has_value(); });
        if (committed && c.whileIdle) {
            EXPECT_EQ(write(go[1], "x", 1), 1);
            EXPECT_TRUE(AwaitReport(report[0], reported));
        }
        kill(child, SIGKILL);
        int status = 0;
        // Waiting also makes sure that the child is gone, so no other writer has the file when it
        // is reopened.
        waitpid(child, &status, 0);
        close(report[0]);
        close(go[1]);
        ASSERT_TRUE(committed) << "the background writer never committed " << last;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child must die by the kill, not on its own (status " << status << ")";

        Debug::ClearCaptured();
        PrefsStore reopened(File());
        EXPECT_TRUE(Aside().empty()) << "the file must still be a valid store";
        EXPECT_FALSE(AnyError());
        int keys = 0;
        for (const auto& e : reopened.Dump()) {
            // Leaves out "Last", which is not part of the numbered series.
            if (!e.key.starts_with("Key")) continue;
            ++keys;
            EXPECT_EQ(e.key, "Key" + std::to_string(e.i)) << "holds the value written under it";
        }
        // At least, not exactly: the child may have committed more between the check and the kill.
        EXPECT_GE(keys, c.committed) << "a committed write was lost";
        // With n keys in the file, Key0 to Key(n-1) must all be there. If Key310 were missing but
        // Key311 present, n would be 311 and the lookup at 310 would give -1.
        for (int i = 0; i < keys; ++i) {
            ASSERT_EQ(reopened.GetInt("Key" + std::to_string(i), -1), i)
                << "a gap at Key" << i << " of " << keys;
        }
    }
}

}  // namespace
