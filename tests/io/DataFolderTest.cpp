/*
 * Checks how the data folder is chosen and created, how its files are read under a size cap and
 * replaced whole, and which paths count as its own. The tests work on real files, links and a pipe
 * inside a temporary folder, mostly by running a table of cases against it. Choosing the folder
 * depends on HOME and XDG_DATA_HOME, which belong to the whole process, so the fixture records
 * both before each test and restores them afterwards, even when an assertion has ended the test
 * early.
 */
#include "engine/io/DataFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            const char* v = std::getenv(name);
            // The value is copied because a later setenv may invalidate the pointer from getenv.
            // An unset variable is stored as nullopt, apart from one set to an empty string, so
            // each is restored as it was.
            saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) SetEnv(name, value);
    }
    // nullopt removes the variable, while an empty string sets it to empty; the cases below rely
    // on the difference.
    static void SetEnv(const std::string& name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be read or linked at once.
    static void Write(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> Names(const fs::path& folder) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    // Must stay above root: members are initialised in declaration order, and root takes its path
    // from temp.
    testkit::TempFolder temp{"taxi-datafolder-test"};
    const fs::path root = temp.path();
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(DataFolderTest, ResolvesFlagThenXdgThenHomeAndCreatesIt0700) {
    struct Case {
        const char* name;
        std::optional<std::string> flag, xdg, home;  // relative to root unless noted
        std::string expected;                        // relative to root
    };
    const std::vector<Case> cases = {
        {"flag wins", "flag/dir", "xdg", "home", "flag/dir"},
        {"XDG_DATA_HOME", std::nullopt, "xdg/data", "home", "xdg/data/taxi-game"},
        {"empty XDG_DATA_HOME is unset", std::nullopt, "", "home", "home/.local/share/taxi-game"},
        {"relative XDG_DATA_HOME is ignored", std::nullopt, "!relative", "home",
         "home/.local/share/taxi-game"},
        {"no XDG_DATA_HOME", std::nullopt, std::nullopt, "home", "home/.local/share/taxi-game"},
        {"trailing separator", "flag/slash/", std::nullopt, "home", "flag/slash"},
    };
    // Turns a table entry into the real value: "xdg/data" becomes an absolute path under root,
    // "!relative" becomes the bare "relative", and unset and empty pass through. The empty check
    // has to come before the first character is read.
    auto resolve = [&](const std::optional<std::string>& v) -> std::optional<std::string> {
        if (!v) return std::nullopt;
        if (v->empty()) return std::string();
        if ((*v)[0] == '!') return v->substr(1);
        return (root / *v).string();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetEnv("XDG_DATA_HOME", resolve(c.xdg));
        SetEnv("HOME", resolve(c.home));
        const std::optional<fs::path> flag =
            c.flag ? std::optional<fs::path>(*resolve(c.flag)) : std::nullopt;
        const fs::path folder = engine::ResolveDataFolder(flag);
        // Paths compare element by element, and a trailing slash adds an empty last element, so
        // the "flag/slash/" case passes only if the slash has been dropped.
        EXPECT_EQ(folder, root / c.expected);
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        // The mask strips the file type bits from st_mode. Only the owner may have access,
        // whichever source named the folder.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(engine::ResolveDataFolder(flag), folder) << "an existing folder resolves the same";
    }
}

TEST_F(DataFolderTest, ThrowsAClearErrorWhenNoFolderCanBeHad) {
    Write(root / "file", "x");
    // With both variables unset, the last case has nothing to fall back on. The cases with a flag
    // must fail on the flag itself, and the message has to name the path or option at fault.
    SetEnv("HOME", std::nullopt);
    SetEnv("XDG_DATA_HOME", std::nullopt);
    struct Case {
        const char* name;
        // An empty path here is a flag given without a value, which is not the same as nullopt, no
        // flag at all.
        std::optional<fs::path> flag;
        std::string mentions;
    };
    const std::vector<Case> cases = {
        {"under a regular file", root / "file" / "data", (root / "file" / "data").string()},
        {"the flag names a file", root / "file", (root / "file").string()},
        {"empty flag", fs::path(), "--data-dir"},
        {"no flag, no HOME", std::nullopt, "HOME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            engine::ResolveDataFolder(c.flag);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST_F(DataFolderTest, ReadFileCappedReadsOnlyWholeRegularFilesWithinTheCap) {
    // This is 204807 bytes. The cap is inclusive: 204807 returns the whole file, and 204806
    // returns nothing rather than a shortened copy.
    const std::string big(200 * 1024 + 7, 'b');  // more than one read buffer
    Write(root / "empty", "");
    Write(root / "ten", "0123456789");
    Write(root / "big", big);
    fs::create_directory(root / "folder");
    ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        size_t cap;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"empty", 0, std::string()},
        {"ten", 10, std::string("0123456789")},
        {"ten", 9, std::nullopt},
        {"big", big.size(), big},
        {"big", big.size() - 1, std::nullopt},
        {"missing", 100, std::nullopt},
        {"folder", 100, std::nullopt},
        {"fifo", 100, std::nullopt},  // must not block waiting for a writer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " cap " + std::to_string(c.cap));
        const auto got = engine::ReadFileCapped(root / c.name, c.cap);
        // Must be an ASSERT: the comparison below dereferences both optionals. An empty file gives
        // a present but empty result, unlike a missing one.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(*got, *c.expected);
        }
    }
}

TEST_F(DataFolderTest, WriteFileAtomicReplacesTheFileAndLeavesNoTemporaries) {
    const fs::path file = root / "custom.json";
    ASSERT_TRUE(engine::WriteFileAtomic(file, "first"));
    // Sizes go from 5 bytes to 100000 and then to 0, so a write that reused the old file without
    // cutting it would leave a tail behind.
    ASSERT_TRUE(engine::WriteFileAtomic(file, std::string(100000, 'z')));
    EXPECT_EQ(Read(file), std::string(100000, 'z'));
    ASSERT_TRUE(engine::WriteFileAtomic(file, ""));
    EXPECT_EQ(Read(file), "");
    EXPECT_EQ(Names(root), std::vector<std::string>{"custom.json"});
}

TEST_F(DataFolderTest, WriteFileAtomicFailureLeavesEverythingAsItWas) {
    fs::create_directory(root / "taken");
    Write(root / "taken" / "inside", "keep");
    EXPECT_FALSE(engine::WriteFileAtomic(root / "missing" / "file", "x"));
    EXPECT_FALSE(engine::WriteFileAtomic(root / "taken", "x")) << "a folder is not replaced by a file";
    // The listing shows two things at once: the absent parent folder was not created, and neither
    // failed write left a temporary.
    EXPECT_EQ(Names(root), std::vector<std::string>{"taken"});
    EXPECT_EQ(Read(root / "taken" / "inside"), "keep");
}

// What a run may write its telemetry or screenshot to: anything but the data
// folder's own files, under whatever name or link they are reached.
TEST_F(DataFolderTest, TheDataFolderKnowsItsOwnFiles) {
    const fs::path data = root / "data";
    const fs::path other = root / "elsewhere";
    fs::create_directories(data / "sub");
    fs::create_directories(other);
    for (const char* name : {"profile.db", "debug.log", "analytics.jsonl"}) Write(data / name, "x");
    // A hard link shares the file but not its name or folder, so comparing paths cannot recognise
    // it; the file's identity has to be compared.
    fs::create_hard_link(data / "profile.db", other / "hard-link");
    fs::create_symlink(data / "debug.log", other / "soft-link");
    // The target does not exist, so there is no file to compare. The link has to be judged by the
    // path it names, because writing through it would create settings.json in the data folder.
    fs::create_symlink(data / "settings.json", other / "link-to-a-file-not-made-yet");
    // Several owned names, such as settings.json, are never created here, so they must be
    // recognised by name alone. The false rows set the limits: an unrelated name in the folder is
    // free, and so is profile.db in a subfolder or elsewhere, while "sub/../profile.db" leads back
    // to the owned file.
    const struct {
        fs::path file;
        bool own;
    } cases[] = {
        {data / "profile.db", true},
        {data / "profile.db-wal", true},
        {data / "profile.db.corrupt-20260101T000000Z", true},
        {data / "debug.log", true},
        {data / "debug.log.1", true},
        {data / "analytics.jsonl", true},
        {data / "analytics.jsonl.1", true},
        {data / "settings.json", true},
        {data / "daily-rewards.json", true},
        {data / "navmesh-0123456789abcdef.bin", true},
        {data / ".navmesh-0123456789abcdef.bin.tmp-12-0", true},
        {data / "Pellix_NativeAds.json", true},
        {data / "GameLink3_NativeAds.json", true},
        {data / "Gamelink3NativeAds_0.png", true},
        {data / "icon_Ads.json", true},
        {data / "IconAds_4.png", true},
        {data / "SelfCrossPromo_1.png", true},
        {data / "sub" / ".." / "profile.db", true},
        {other / "hard-link", true},
        {other / "soft-link", true},
        {other / "link-to-a-file-not-made-yet", true},
        {data / "telemetry.jsonl", false},
        {data / "shot.png", false},
        {data / "sub" / "profile.db", false},
        {other / "profile.db", false},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::IsDataFolderFile(data, c.file), c.own) << c.file;
}

}  // namespace
