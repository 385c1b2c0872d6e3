#pragma once
// The shared state of one ad: its format and unit, its load and show state,
// its events, and whether it was destroyed. The public ad objects (banner,
// interstitial, ...) hold it, and so does every task of the network's thread
// that will raise one of its events, so it lives as long as either needs it:
// a handler may destroy its own ad mid-event, and a load in flight finds the
// ad destroyed instead of freed. Once destroyed it raises nothing and has let
// go of its handlers. Any thread.
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/sdk/AdEvent.h"
#include "engine/sdk/AdTypes.h"

namespace engine {

class AdHub;

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };

const char* AdFormatName(AdFormat format);
// Whether the format covers the screen when shown (all but the banner).
inline bool IsFullScreen(AdFormat format) { return format != AdFormat::Banner; }
inline bool IsRewardedFormat(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

class AdCore {
public:
    using RewardCallback = std::function<void(const AdReward&)>;

    // Where the ad stands; guarded by the core's lock (see With).
    struct State {
        std::uint64_t loadSerial = 0;  // a newer load supersedes one still in flight
        bool loading = false;
        bool loaded = false;      // filled and not shown since
        bool shown = false;       // shown once since it was loaded
        bool hidden = false;      // banners: kept off screen
        RewardCallback onReward;  // rewarded interstitials: the show's reward callback
    };

    AdCore(AdFormat format, std::string unitId, std::weak_ptr<AdHub> hub, std::optional<AdSize> size = {},
           AdPosition position = AdPosition::Bottom);
    AdCore(const AdCore&) = delete;
    AdCore& operator=(const AdCore&) = delete;

    const AdFormat format;
    const std::string unitId;
    const std::weak_ptr<AdHub> hub;
    const std::optional<AdSize> size;  // banners
    const AdPosition position;         // banners

    // Every event a format may raise; each public class offers its own.
    AdEvent<> loaded, opening, closed, impression;
    AdEvent<const AdError&> failedToLoad, failedToShow;
    AdEvent<const AdReward&> earnedReward;
    AdEvent<const AdValue&> paid;

    // Runs f(state) under the core's lock and returns its result.
    template <class F>
    auto With(F&& f) {
        std::lock_guard lock(mutex_);
        return f(state_);
    }

    bool destroyed() const { return destroyed_.load(std::memory_order_acquire); }

    // Stops every event and releases the handlers. Waits for an event of this
    // ad being raised on another thread; from inside one of its own handlers
    // the rest of that event's handlers are skipped.
    void Destroy();

    // Raises `event` with `args` unless the ad is destroyed (checked before
    // each handler). A handler that throws is logged; the others still run.
    template <class E, class... A>
    void Raise(E& event, const A&... args) {
        std::lock_guard raising(raiseMutex_);
        for (auto& handler : event.Snapshot())
            if (!Invoke([&] { handler(args...); })) return;
    }
    // Runs one callback of the ad the way Raise runs a handler. False when the
    // ad is destroyed (nothing ran).
    template <class F>
    bool Invoke(F&& f) {
        std::lock_guard raising(raiseMutex_);
        if (destroyed()) return false;
        try {
            f();
        } catch (const std::exception& e) {
            Debug::LogError("AdNetwork: a handler of " + unitId + " threw: " + e.what());
        }
        return true;
    }

private:
    std::mutex mutex_;
    State state_;
    std::atomic<bool> destroyed_{false};
    std::recursive_mutex raiseMutex_;  // held while raising; Destroy waits on it
};

}  // namespace engine
