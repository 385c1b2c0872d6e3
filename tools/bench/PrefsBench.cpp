#include "tools/bench/PrefsBench.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/PrefsStore.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::vector<std::string> MakeKeys(size_t count) {
    std::vector<std::string> keys;
    keys.reserve(count);
    for (size_t i = 0; i < count; ++i) keys.push_back("Level" + std::to_string(i) + "Stars");
    return keys;
}

}  // namespace

void RunPrefsBench() {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("taxi-prefs-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);

    constexpr size_t kKeys = 10000;
    constexpr int kWrites = 500000;
    const std::vector<std::string> keys = MakeKeys(kKeys);

    // Main-thread cost of SetInt while the writer commits in the background.
    double writesPerSecond = 0;
    {
        engine::PrefsStore store(folder / "throughput.db");
        const auto start = Clock::now();
        for (int i = 0; i < kWrites; ++i) store.SetInt(keys[static_cast<size_t>(i) % kKeys], i);
        writesPerSecond = kWrites / (MsSince(start) / 1000.0);
    }

    // A game-like load: 60 frames a second, each changing a few dozen keys,
    // for one second; only the background writer commits.
    // The profile is filled and reopened first, so the figures below hold
    // only the frames' commits on a store of realistic size.
    {
        engine::PrefsStore seed(folder / "frames.db");
        for (size_t k = 0; k < kKeys; ++k) seed.SetInt(keys[k], 0);
    }
    engine::PrefsStore store(folder / "frames.db");
    constexpr int kFrames = 60, kWritesPerFrame = 40;
    int value = 1;
    for (int frame = 0; frame < kFrames; ++frame) {
        const auto frameStart = Clock::now();
        for (int w = 0; w < kWritesPerFrame; ++w)
            store.SetInt(keys[static_cast<size_t>(frame * kWritesPerFrame + w) % kKeys], value++);
        std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the last batch land
    const engine::PrefsStore::Stats after = store.GetStats();
    const uint64_t batches = after.commits;
    const double batchMean = batches ? after.totalCommitMs / batches : 0.0;

    // Save() as on a scene change: a frame's worth of changes, committed and checkpointed.
    constexpr int kSaves = 50;
    double saveTotal = 0, saveMax = 0;
    for (int s = 0; s < kSaves; ++s) {
        for (int w = 0; w < kWritesPerFrame; ++w)
            store.SetInt(keys[static_cast<size_t>(s * kWritesPerFrame + w) % kKeys], value++);
        const auto start = Clock::now();
        store.Save();
        const double ms = MsSince(start);
        saveTotal += ms;
        saveMax = std::max(saveMax, ms);
    }

    std::printf(
        "prefs: %.0f writes/s (SetInt, %zu keys); batch commits %llu in 1 s of frames, mean %.3f ms, max "
        "%.3f ms; "
        "Save mean %.3f ms, max %.3f ms (%d saves)\n",
        writesPerSecond, kKeys, static_cast<unsigned long long>(batches), batchMean, after.maxCommitMs,
        saveTotal / kSaves, saveMax, kSaves);
    std::fflush(stdout);

    std::error_code ec;
    fs::remove_all(folder, ec);
}
