/*
 * Runs a local ad network whose loads, failures and rewards follow per-unit settings. Load and
 * Show only queue work; Frame then advances the scheduler, applies a due close, moves the
 * presented ad's timer on and finally takes the queued shows. Events are raised from scheduled
 * tasks, most of which hold their ad weakly and so skip one that is gone. The mutex covers the
 * settings, load counts, banner list and queued shows, while the presentation and its close
 * request are used without it and belong to the thread that calls Frame.
 */
#include "engine/sdk/AdHub.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/sdk/AdBannerLayout.h"

namespace engine {
namespace {

// How long a frame waits for the handlers of its events.
constexpr std::chrono::milliseconds kHandlerWait{1000};

std::mutex g_currentMutex;
std::weak_ptr<AdHub> g_current;
// Used only for comparing identity, never dereferenced, so Unpublish can still recognise a hub
// whose weak pointer has already expired.
const AdHub* g_currentRaw = nullptr;

}  // namespace

AdHub::AdHub(Engine& engine, AdUnitSettings units, bool window)
    : engine_(engine),
      window_(window),
      screenWidth_(Screen::width()),
      screenHeight_(Screen::height()),
      units_(std::move(units)) {}

AdHub::~AdHub() { scheduler_.Stop(); }

std::shared_ptr<AdHub> AdHub::Current() {
    std::lock_guard lock(g_currentMutex);
    return g_current.lock();
}

void AdHub::Publish(const std::shared_ptr<AdHub>& hub) {
    std::lock_guard lock(g_currentMutex);
    g_current = hub;
    g_currentRaw = hub.get();
}

// Ignored unless this hub is the one published last, so an old hub that stops late does not remove
// its successor.
void AdHub::Unpublish(const AdHub* hub) {
    std::lock_guard lock(g_currentMutex);
    if (g_currentRaw != hub) return;
    g_current.reset();
    g_currentRaw = nullptr;
}

// The core gets a weak link to the hub, which needs the hub to be owned by a shared_ptr. Banners
// are also listed weakly for VisibleBanners, and expired entries are pruned here so the list does
// not grow with each banner made.
std::shared_ptr<AdCore> AdHub::Create(AdFormat format, const std::string& unitId, std::optional<AdSize> size,
                                      AdPosition position) {
    auto core = std::make_shared<AdCore>(format, unitId, weak_from_this(), size, position);
    if (format == AdFormat::Banner) {
        std::lock_guard lock(mutex_);
        std::erase_if(banners_, [](const std::weak_ptr<AdCore>& b) { return b.expired(); });
        banners_.push_back(core);
    }
    return core;
}

// Returns a copy taken under the lock. A non-null loadIndex receives the number of earlier loads
// of this unit, 0 for the first, and counts this one; null reads the settings without counting.
AdUnitBehaviour AdHub::BehaviourOf(const std::string& unitId, std::size_t* loadIndex) {
    std::lock_guard lock(mutex_);
    if (loadIndex) *loadIndex = loadCounts_[unitId]++;
    return units_.For(unitId);
}

void AdHub::SetUnitSettings(AdUnitSettings units) {
    std::lock_guard lock(mutex_);
    units_ = std::move(units);
    // Restarts the counts, so the next load of each unit is load 0 under the new settings.
    loadCounts_.clear();
}

// The outcome is settled now, from the load's index and the current settings; only the answer is
// delayed by the latency. Later setting changes do not affect a load in flight.
void AdHub::Load(const std::shared_ptr<AdCore>& ad) {
    if (!ad || ad->destroyed()) return;
    std::size_t index = 0;
    const AdUnitBehaviour b = BehaviourOf(ad->unitId, &index);
    const std::uint64_t serial = ad->With([](AdCore::State& s) {
        s.loading = true;
        // Two quick loads get serials 1 and 2. When the first answers it finds 2 in the state,
        // changes nothing and raises nothing.
        return ++s.loadSerial;
    });
    const bool fills = b.Fills(index);
    AdError error{b.failureCode, b.failureMessage};
    std::weak_ptr<AdCore> weak = ad;
    scheduler_.Schedule(b.latencySeconds, [weak, serial, fills, error = std::move(error)] {
        const std::shared_ptr<AdCore> ad = weak.lock();
        if (!ad || ad->destroyed()) return;
        const bool current = ad->With([&](AdCore::State& s) {
            if (s.loadSerial != serial) return false;  // a later load answers instead
            s.loading = false;
            // A failed load also clears an earlier fill, so the ad cannot be shown until another
            // load succeeds.
            s.loaded = fills;
            s.shown = false;
            return true;
        });
        if (!current) return;
        if (fills)
            ad->Raise(ad->loaded);
        else
            ad->Raise(ad->failedToLoad, error);
    });
}

// The task holds the core strongly, unlike in Load, because nobody else owns it until `done`
// receives it. On failure `done` gets null and the error, and the core is released with the task.
void AdHub::LoadStatic(AdFormat format, const std::string& unitId, LoadDone done) {
    std::shared_ptr<AdCore> core = Create(format, unitId);
    std::size_t index = 0;
    const AdUnitBehaviour b = BehaviourOf(unitId, &index);
    const bool fills = b.Fills(index);
    AdError error{b.failureCode, b.failureMessage};
    scheduler_.Schedule(b.latencySeconds, [core = std::move(core), fills, error = std::move(error),
                                           done = std::move(done)]() mutable {
        if (!done) return;
        try {
            if (fills) {
                core->With([](AdCore::State& s) {
                    s.loaded = true;
                    return 0;
                });
                done(std::move(core), std::nullopt);
            } else {
                done(nullptr, error);
            }
        } catch (const std::exception& e) {
            Debug::LogError(std::string("AdNetwork: a load callback threw: ") + e.what());
        }
    });
}

// Only queues the ad; whether it can be shown is decided in Frame. The queue entry owns the ad, so
// it lives until then even if the caller lets go.
void AdHub::Show(const std::shared_ptr<AdCore>& ad) {
    if (!ad || ad->destroyed()) return;
    std::lock_guard lock(mutex_);
    pendingShows_.push_back(Pending{ad});
}

void AdHub::Initialize(std::function<void(const AdInitStatus&)> onComplete) {
    initialized_ = true;
    if (!onComplete) return;
    scheduler_.Schedule(0, [onComplete = std::move(onComplete)] {
        onComplete(AdInitStatus{true, "The local ad network is ready."});
    });
}

void AdHub::Post(std::function<void()> action) { engine_.Post(std::move(action)); }

// Uses the screen size stored by the constructor or the latest Frame instead of asking Screen.
std::pair<int, int> AdHub::BannerPixels(std::optional<AdSize> size) const {
    const auto r = AdBannerLayout::Size(size, screenWidth_, screenHeight_);
    return {r.width, r.height};
}

void AdHub::FailShow(const std::shared_ptr<AdCore>& ad, int code, const std::string& message) {
    std::weak_ptr<AdCore> weak = ad;
    scheduler_.Schedule(0, [weak, error = AdError{code, message}] {
        if (const auto ad = weak.lock()) ad->Raise(ad->failedToShow, error);
    });
}

// Expects Frame to have checked that the ad is loaded and nothing else is presented.
void AdHub::Present(const std::shared_ptr<AdCore>& ad) {
    const AdUnitBehaviour b = BehaviourOf(ad->unitId, nullptr);
    ad->With([](AdCore::State& s) {
        // This pair of flags marks the ad as used up: another Show without a new load fails as
        // already shown.
        s.loaded = false;
        s.shown = true;
        return 0;
    });
    Presented p;
    p.ad = ad;
    p.duration = b.durationSeconds;
    p.rewards = IsRewardedFormat(ad->format) && b.reward;
    p.reward = AdReward{b.rewardType, b.rewardAmount};
    presented_ = std::move(p);
    std::weak_ptr<AdCore> weak = ad;
    // A single task raises all three, which fixes their order. If a handler destroys the ad, the
    // remaining Raise calls do nothing.
    scheduler_.Schedule(0, [weak, paid = AdValue{b.paidCurrency, b.paidMicros, 3}] {
        const auto ad = weak.lock();
        if (!ad) return;
        ad->Raise(ad->opening);
        ad->Raise(ad->impression);
        ad->Raise(ad->paid, paid);
    });
    // Pause last: pause handlers may show or close ads themselves.
    if (pauseWhileShowing_ && !engine_.applicationPaused()) {
        // Set before pausing, because a pause handler may end the presentation and EndPresentation
        // reads this flag to decide whether to resume. If the game was already paused the flag
        // stays false, and closing the ad leaves it paused.
        presented_->pausedApp = true;
        engine_.SetApplicationPaused(true);
    }
}

void AdHub::EndPresentation(bool raiseClosed) {
    closeAt_ = 0;
    if (!presented_) return;
    // Moved out and cleared before the game is resumed, so code reacting to the resume finds no ad
    // presented.
    Presented p = std::move(*presented_);
    presented_.reset();
    if (raiseClosed) {
        std::weak_ptr<AdCore> weak = p.ad;
        scheduler_.Schedule(0, [weak] {
            if (const auto ad = weak.lock()) ad->Raise(ad->closed);
        });
    }
    if (p.pausedApp && engine_.applicationPaused()) engine_.SetApplicationPaused(false);
}

void AdHub::Frame(double seconds) {
    // Counted before anything else, since the close requests below are compared with this number.
    ++frames_;
    screenWidth_ = Screen::width();
    screenHeight_ = Screen::height();
    if (!scheduler_.Advance(seconds, kHandlerWait))
        Debug::LogWarning("AdNetwork: an ad event handler is still running after " +
                          std::to_string(kHandlerWait.count()) + " ms; the frame goes on");

    // The ad on screen: its timer, the reward at the end of the countdown, and
    // (headless) the close once its duration has run.
    if (closeAt_ != 0 && frames_ >= closeAt_) {
        closeAt_ = 0;
        EndPresentation(true);
    }
    if (presented_) {
        Presented& p = *presented_;
        // Checked before the timer moves, so a destroyed ad can no longer earn its reward.
        if (p.ad->destroyed()) {
            EndPresentation(false);  // a destroyed ad raises nothing, not even its close
        } else {
            p.elapsed += seconds;
            // Tested before the headless close, so a frame that reaches the duration does both:
            // with a duration of 5, going from 4.99 to 5.01 queues the reward and then the close.
            // rewardEarned keeps later frames from queueing it again.
            if (p.rewards && !p.rewardEarned && p.elapsed >= p.duration) {
                p.rewardEarned = true;
                std::weak_ptr<AdCore> weak = p.ad;
                scheduler_.Schedule(0, [weak, reward = p.reward] {
                    const auto ad = weak.lock();
                    if (!ad) return;
                    // The show's reward callback is taken out, so it runs once.
                    auto callback =
                        ad->With([](AdCore::State& s) { return std::exchange(s.onReward, nullptr); });
                    if (callback) ad->Invoke([&] { callback(reward); });
                    ad->Raise(ad->earnedReward, reward);
                });
            }
            if (!window_ && p.elapsed >= p.duration) {
                EndPresentation(true);
            } else if (pauseWhileShowing_ && !engine_.applicationPaused()) {
                // Something resumed the game under the ad (the window got the focus back): pause again.
                p.pausedApp = true;
                engine_.SetApplicationPaused(true);
            }
        }
    }

    // Shows asked for since the last frame, in the order they were asked.
    std::vector<Pending> shows;
    {
        // The queue is emptied in one swap and handled without the lock, which BehaviourOf takes
        // again for each show. Shows requested meanwhile wait for the next frame.
        std::lock_guard lock(mutex_);
        shows.swap(pendingShows_);
    }
    for (const Pending& show : shows) {
        const std::shared_ptr<AdCore>& ad = show.ad;
        if (ad->destroyed()) continue;
        // Neither flag set means no load has filled the ad; shown without loaded means it was
        // used. A reload that fills sets loaded and clears shown.
        const auto [loaded, shown] = ad->With([](AdCore::State& s) { return std::pair{s.loaded, s.shown}; });
        const std::string failure = BehaviourOf(ad->unitId, nullptr).showFailure;
        if (!loaded && shown) {
            FailShow(ad, kAdErrorAlreadyShown, "The ad has already been shown.");
        } else if (!loaded) {
            FailShow(ad, kAdErrorNotReady, "The ad is not ready to be shown.");
        } else if (presented_) {
            // Of two ready ads queued in one frame, the first is presented and the second fails
            // here. It keeps its loaded state, so it can be shown later without a new load.
            FailShow(ad, kAdErrorAnotherShowing, "Another full-screen ad is showing.");
        } else if (!failure.empty()) {
            ad->With([](AdCore::State& s) {
                s.loaded = false;  // the failed show used the ad up
                s.shown = true;
                return 0;
            });
            FailShow(ad, kAdErrorInternal, failure);
        } else {
            Present(ad);
        }
    }
}

// A request from before this frame's Frame call (a tap the interface handled
// first) runs at the next frame; one from after it, at the one after that.
bool AdHub::CloseFullScreen() {
    if (!presented_) return false;
    // With frames_ at 10 the close falls due at 12: the Frame call that counts 11 leaves the ad up
    // and the following one ends it. A pending request is kept, so repeated taps do not postpone
    // it.
    if (closeAt_ == 0) closeAt_ = frames_ + 2;
    return true;
}

bool AdHub::CloseFullScreenNextFrame() {
    if (!presented_) return false;
    // Can only bring a close forward: with frames_ at 10, a request due at 12 moves to 11.
    if (closeAt_ == 0 || closeAt_ > frames_ + 1) closeAt_ = frames_ + 1;
    return true;
}

void AdHub::TapBanner(const std::shared_ptr<AdCore>& banner) {
    if (!banner || banner->destroyed()) return;
    std::weak_ptr<AdCore> weak = banner;
    scheduler_.Schedule(0, [weak] {
        const auto ad = weak.lock();
        if (!ad) return;
        ad->Raise(ad->opening);
        ad->Raise(ad->closed);
    });
}

// Takes each ad's own lock while holding the hub's. Code inside AdCore::With must therefore not
// call hub methods that take the hub's lock, or the two could deadlock. The result keeps creation
// order and owns its ads.
std::vector<std::shared_ptr<AdCore>> AdHub::VisibleBanners() const {
    std::vector<std::shared_ptr<AdCore>> out;
    std::lock_guard lock(mutex_);
    for (const auto& weak : banners_) {
        auto b = weak.lock();
        if (!b || b->destroyed()) continue;
        if (b->With([](AdCore::State& s) { return s.loaded && !s.hidden; })) out.push_back(std::move(b));
    }
    return out;
}

// Drops the presentation without a closed event. The queued shows are swapped out so that their
// ads are released outside the lock.
void AdHub::Stop() {
    presented_.reset();
    std::vector<Pending> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(pendingShows_);
    }
    scheduler_.Stop();
}

// Throws on an empty unit id. With no hub running it still returns an ad, linked to no hub, so
// callers need not handle null.
std::shared_ptr<AdCore> AdHub::CreateOnCurrent(AdFormat format, const std::string& unitId,
                                               std::optional<AdSize> size, AdPosition position) {
    if (unitId.empty()) throw std::invalid_argument(std::string(AdFormatName(format)) + ": empty ad unit id");
    if (const auto hub = Current()) return hub->Create(format, unitId, size, position);
    Debug::LogWarning(std::string("AdNetwork: no ad network is running; the ") + AdFormatName(format) + " " +
                      unitId + " will not load");
    return std::make_shared<AdCore>(format, unitId, std::weak_ptr<AdHub>{}, size, position);
}

}  // namespace engine
