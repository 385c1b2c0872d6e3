#pragma once
// The player's persistent preferences: int, float and string values under
// case-sensitive keys, kept in one SQLite file in the data folder.
//
// Reads come from memory. Writes land in memory at once and are committed by a
// background writer in one transaction shortly after the first unsaved write,
// so a crash loses at most the last kCommitWindow of writes and no frame waits
// for the disk. Save() commits at once (application pause, quit, scene change).
//
// A file that can be read but not written (read-only file or folder, full
// disk) is read read-only: the game plays with what it holds, says once that
// progress is not being saved, and the writer keeps retrying; once the file
// can be written again, everything changed since is committed.
//
// Get/Set/Delete/Dump belong to the main thread; only the writer thread runs
// beside it, and it shares nothing with the caller but the pending batch.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

class PrefsStore {
public:
    struct Entry {
        std::string key;
        enum class Type { Int, Float, String } type = Type::Int;
        int i = 0;
        float f = 0.f;
        std::string s;
    };

    struct Stats {
        uint64_t commits = 0;        // transactions written, by the writer and by Save()
        uint64_t failedCommits = 0;  // rolled back; their changes are retried
        double lastCommitMs = 0.0;
        double maxCommitMs = 0.0;
        double totalCommitMs = 0.0;  // for a mean over `commits`
    };

    // Longest a write may stay only in memory before it is on disk.
    static constexpr std::chrono::milliseconds kCommitWindow{50};
    // The writer gathers writes for this long after the first unsaved one; the
    // rest of kCommitWindow is left for the commit itself.
    static constexpr std::chrono::milliseconds kBatchDelay{20};
    // Values the store accepts, and the bounds it applies to rows read from the file.
    static constexpr size_t kMaxKeyBytes = 1024;
    static constexpr size_t kMaxStringBytes = 64 * 1024;
    static constexpr size_t kMaxEntries = 100000;
    // Key and string bytes the store holds in all; the loader stops reading there.
    static constexpr size_t kMaxTotalBytes = 16u << 20;
    // How often a file that could not be written is tried again while changes wait.
    static constexpr std::chrono::milliseconds kReopenDelay{2000};

    // An empty path keeps everything in memory (tests). A file that is not a
    // valid store is moved aside to <file>.corrupt-<UTC time> and a fresh store
    // starts; a file that can be read but not written is read read-only; one
    // that cannot be read at all starts empty. Either way changes wait in
    // memory and are written once the file can be.
    explicit PrefsStore(std::filesystem::path file);
    // Commits whatever is unsaved, then stops the writer.
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // The default is returned only when the key is absent or holds a string
    // where a number is asked for (or the reverse). Ints and floats convert:
    // a float read as int truncates toward zero and saturates; NaN gives def.
    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0.f) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;

    // A key set with another type takes the new type. A key over kMaxKeyBytes,
    // a string over kMaxStringBytes or a new key past kMaxEntries is refused
    // with an error line, so everything stored can be read back; also a write
    // that would take the store past kMaxTotalBytes. True when the value is held.
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Commits every unsaved write now and makes the file durable; the only call
    // that waits for the disk. A file that could not be written is tried again.
    // True when every write is in the file (false for a store without one).
    bool Save();

    // Every entry, sorted by key.
    std::vector<Entry> Dump() const;
    Stats GetStats() const;
    // True while a writable file is open (false for a memory-only store, and for
    // one whose file could not be opened for writing).
    bool IsPersistent() const;
    // True while writes reach the file: it is open for writing and the last commit worked.
    bool SavesProgress() const;
    // Why writes do not reach the file (for the player and the log), or empty when they do.
    std::string SaveProblem() const;
    const std::filesystem::path& File() const { return file; }

private:
    using Value = std::variant<int, float, std::string>;
    // Changes not yet committed: a value to write, or nullopt for a deletion.
    // clearAll empties the table before the changes apply.
    struct Batch {
        bool clearAll = false;
        std::unordered_map<std::string, std::optional<Value>> changes;
        bool Empty() const { return !clearAll && changes.empty(); }
    };
    struct Database;

    void Open();
    // `load` fills `values` from the file (the constructor only).
    std::unique_ptr<Database> OpenDatabase(bool& notAStore, std::string& problem, bool load);
    bool OpenReadOnly(std::string& problem);
    bool Reopen(bool durable);
    void MoveAside(const std::string& problem);
    void Load(sqlite3* db);
    bool Store(const std::string& key, Value value);
    static size_t Bytes(const std::string& key, const Value& value);
    void Schedule(const std::string& key, std::optional<Value> value);
    void WriterLoop();
    void Flush(bool durable);
    void Commit(const Batch& batch);

    std::filesystem::path file;
    std::unordered_map<std::string, Value> values;  // main thread only
    size_t totalBytes = 0;                          // main thread only: Bytes() of every entry

    std::unique_ptr<Database> database;  // guarded by dbMutex; null while no writable file is open
    std::atomic<bool> writable{false};   // database is set
    std::mutex dbMutex;                  // one commit at a time, in the order batches were taken
    bool unsynced = false;               // guarded by dbMutex: commits not yet checkpointed

    mutable std::mutex stateMutex;  // guards everything below
    std::condition_variable wake;
    Batch pending;
    std::chrono::steady_clock::time_point firstPendingAt;
    std::chrono::steady_clock::time_point retryAt;
    uint64_t failureStreak = 0;
    uint64_t reopenFailures = 0;
    std::string saveProblem;  // why writes do not reach the file; empty when they do
    bool stopping = false;
    Stats stats;

    std::thread writer;
};

}  // namespace engine
