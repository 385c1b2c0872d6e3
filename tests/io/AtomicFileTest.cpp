// The data folder's file operations where they matter for caches and icons:
// a write that fails half-way, writers racing on one name, removal that never
// reaches past a link or into a folder, and file names that cannot leave their folder.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/io/AtomicFile.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Returns the bytes unchanged. A file that cannot be opened reads as an empty string, so an empty
// result alone does not prove that the file exists.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sorted because directory order is unspecified. Hidden entries are listed too, so a temporary
// with a leading dot would show up in the comparisons.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The quiet flag and the captured log are shared by the whole process, so TearDown resets both.
// googletest builds a new fixture for each test, which gives each its own folder and lets tests
// compare the full listing.
class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Debug::SetQuiet(true); }
    void TearDown() override {
        engine::Debug::SetQuiet(false);
        engine::Debug::ClearCaptured();
    }
    testkit::TempFolder root{"atomic-file-test"};
};

}  // namespace

TEST_F(AtomicFileTest, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
    const fs::path file = root / "icon_0.png";
    const std::string old(3000, 'o');
    ASSERT_TRUE(engine::WriteFileAtomic(file, old));
    // The disk "fills" after 4 KiB: the new bytes cannot all be written.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the file size limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with an error that the code under test can handle.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges. 4096 lies
    // between the old 3000 bytes and the new 100000, so some new bytes fit before the failure.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit is lifted, since the limit covers every
    // file the process writes, including a redirected test log.
    const bool written = engine::WriteFileAtomic(file, std::string(100000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(Read(file), old);
    EXPECT_EQ(Names(root.path()), std::vector<std::string>{"icon_0.png"}) << "no temporary is left";
}

TEST_F(AtomicFileTest, RacingWritersLeaveOneWholeVersion) {
    const fs::path file = root / "descriptor.json";
    // Different letters and lengths make a mixture visible: 200000 b's followed by the last 100000
    // a's would equal neither string.
    const std::string a(300000, 'a'), b(200000, 'b');
    std::thread other([&] {
        for (int i = 0; i < 20; ++i) EXPECT_TRUE(engine::WriteFileAtomic(file, a));
    });
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(engine::WriteFileAtomic(file, b));
        const std::string seen = Read(file);
        EXPECT_TRUE(seen == a || seen == b) << "a reader saw " << seen.size() << " mixed bytes";
    }
    other.join();
    const std::string last = Read(file);
    EXPECT_TRUE(last == a || last == b);
    EXPECT_EQ(Names(root.path()), std::vector<std::string>{"descriptor.json"});
}

TEST_F(AtomicFileTest, BytesGoInAndComeOutExactly) {
    // Holds each byte value once, including zero and the line endings that a text-mode write could
    // alter. The cap of 256 on reading back is exactly the file's size, so it must be inclusive.
    std::vector<uint8_t> bytes(256);
    for (int i = 0; i < 256; ++i) bytes[i] = static_cast<uint8_t>(i);
    ASSERT_TRUE(engine::WriteFileAtomic(root / "all-bytes", std::span<const uint8_t>(bytes)));
    const auto back = engine::ReadFileCapped(root / "all-bytes", 256);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::vector<uint8_t>(back->begin(), back->end()), bytes);
}

TEST_F(AtomicFileTest, ExistsAndRemoveSeeOnlyFiles) {
    std::ofstream(root / "file") << "x";
    std::ofstream(root / "target") << "kept";
    fs::create_directory(root / "folder");
    std::ofstream(root / "folder" / "inside") << "kept";
    fs::create_symlink(root / "target", root / "link");
    fs::create_symlink(root / "gone", root / "dangling");
    struct Case {
        const char* name;
        bool exists;
        bool removed;  // RemoveFile's answer
        bool left;     // still there afterwards
    };
    // RemoveFile answers whether the name is free of a file afterwards, so a missing one counts as
    // success and a folder as failure. FileExists follows links, which is why the dangling one
    // does not exist yet can be removed.
    const Case cases[] = {
        {"file", true, true, false}, {"missing", false, true, false},  {"folder", false, false, true},
        {"link", true, true, false}, {"dangling", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::FileExists(root / c.name), c.exists);
        EXPECT_EQ(engine::RemoveFile(root / c.name), c.removed);
        // symlink_status looks at the link itself. A plain exists() would follow it and report a
        // dangling link as gone even if it had been left behind.
        EXPECT_EQ(fs::exists(fs::symlink_status(root / c.name)), c.left);
    }
    EXPECT_EQ(Read(root / "target"), "kept") << "removing a link leaves what it named";
    EXPECT_EQ(Read(root / "folder" / "inside"), "kept");
}

TEST_F(AtomicFileTest, FileNamesCannotLeaveTheirFolder) {
    const fs::path folder = root.path();
    // Dots are refused only when they are the whole of "." or ".."; three dots or dots inside a
    // name are ordinary.
    for (const char* name : {"Pellix_NativeAds.json", "NativeAds_12.png", ".hidden", "...", "a..b"})
        EXPECT_EQ(engine::JoinFileName(folder, name), folder / name) << name;
    // The explicit length 3 keeps the zero byte and what follows it; built from a plain literal,
    // the string would stop at "a" and be a valid name.
    for (const std::string& name :
         {std::string(""), std::string("."), std::string(".."), std::string("a/b"), std::string("../x"),
          std::string("/etc/passwd"), std::string("a\\b"), std::string("a\0b", 3)})
        EXPECT_THROW(engine::JoinFileName(folder, name), std::invalid_argument) << name;
}
