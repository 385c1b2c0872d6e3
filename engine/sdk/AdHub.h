#pragma once
// What every ad of the running network shares: the network's thread and
// clock (AdScheduler), the per-unit behaviour, the load counts behind fill
// sequences, the banners to draw, the shows waiting for the main thread and
// the full-screen ad on screen with its timer. The AdNetwork service creates
// it and publishes it as the current hub; ads keep a weak reference, so an ad
// that outlives the network quietly does nothing.
//
// Load, Show, Initialize and Post may come from any thread. Frame, Close and
// the inspection functions belong to the main thread.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/sdk/AdCore.h"
#include "engine/sdk/AdScheduler.h"
#include "engine/sdk/AdTypes.h"
#include "engine/sdk/AdUnitSettings.h"

namespace engine {

class Engine;

class AdHub : public std::enable_shared_from_this<AdHub> {
public:
    // Completion of a static load: the loaded core, or the error.
    using LoadDone = std::function<void(std::shared_ptr<AdCore> core, std::optional<AdError> error)>;

    AdHub(Engine& engine, AdUnitSettings units, bool window);
    ~AdHub();

    // The published hub, or null. Any thread.
    static std::shared_ptr<AdHub> Current();
    static void Publish(const std::shared_ptr<AdHub>& hub);
    static void Unpublish(const AdHub* hub);

    // A new ad on the current hub; without one, an ad that never loads (with
    // a warning). Throws std::invalid_argument for an empty unit id. Any thread.
    static std::shared_ptr<AdCore> CreateOnCurrent(AdFormat format, const std::string& unitId,
                                                   std::optional<AdSize> size = {},
                                                   AdPosition position = AdPosition::Bottom);

    // Any thread.
    std::shared_ptr<AdCore> Create(AdFormat format, const std::string& unitId,
                                   std::optional<AdSize> size = {}, AdPosition position = AdPosition::Bottom);
    void Load(const std::shared_ptr<AdCore>& ad);
    void LoadStatic(AdFormat format, const std::string& unitId, LoadDone done);
    void Show(const std::shared_ptr<AdCore>& ad);
    void Initialize(std::function<void(const AdInitStatus&)> onComplete);
    void Post(std::function<void()> action);
    void SetUnitSettings(AdUnitSettings units);
    void SetPauseWhileShowing(bool pause) { pauseWhileShowing_ = pause; }
    bool initialized() const { return initialized_; }
    // A banner's size in pixels on the screen of the last frame.
    std::pair<int, int> BannerPixels(std::optional<AdSize> size) const;

    // Main thread: one frame of `seconds`. Advances the clock (the due events
    // are raised), starts waiting shows, runs the shown ad's timer and closes
    // it when it has run its duration (headless only).
    void Frame(double seconds);
    // Main thread: closes the shown full-screen ad (its close button) at the
    // start of the next frame, so the tap or key that closed it stays out of
    // the game's frame. False when none shows.
    bool CloseFullScreen();
    // Main thread, from inside Frame's caller after Frame: as CloseFullScreen,
    // for a key read this frame (closes at the next frame's start).
    bool CloseFullScreenNextFrame();
    // Main thread: raises the banner's tap (opening, then closed).
    void TapBanner(const std::shared_ptr<AdCore>& banner);
    // Main thread: drops the shown ad (without events) and stops the thread.
    void Stop();

    // The full-screen ad on screen, for the cards and for tests. Main thread.
    struct Presented {
        std::shared_ptr<AdCore> ad;
        double elapsed = 0;    // seconds shown
        double duration = 0;   // the unit's duration: the countdown
        bool rewards = false;  // a rewarded format whose unit rewards
        bool rewardEarned = false;
        AdReward reward;
        bool pausedApp = false;  // this show paused the application
    };
    const std::optional<Presented>& presented() const { return presented_; }
    // Banners loaded, not hidden and not destroyed, in creation order. Main thread.
    std::vector<std::shared_ptr<AdCore>> VisibleBanners() const;
    bool window() const { return window_; }

private:
    struct Pending {
        std::shared_ptr<AdCore> ad;
    };
    AdUnitBehaviour BehaviourOf(const std::string& unitId, std::size_t* loadIndex);
    void Present(const std::shared_ptr<AdCore>& ad);
    void FailShow(const std::shared_ptr<AdCore>& ad, int code, const std::string& message);
    void EndPresentation(bool raiseClosed);

    Engine& engine_;
    const bool window_;
    AdScheduler scheduler_;
    std::atomic<bool> pauseWhileShowing_{true};
    std::atomic<bool> initialized_{false};
    std::atomic<int> screenWidth_{0}, screenHeight_{0};

    mutable std::mutex mutex_;  // guards the members below up to presented_
    AdUnitSettings units_;
    std::unordered_map<std::string, std::size_t> loadCounts_;  // loads started per unit
    std::vector<std::weak_ptr<AdCore>> banners_;
    std::vector<Pending> pendingShows_;

    std::optional<Presented> presented_;  // main thread only
    std::uint64_t frames_ = 0;            // Frame calls, main thread only
    std::uint64_t closeAt_ = 0;           // a requested close runs at this frame; 0: none
};

}  // namespace engine
