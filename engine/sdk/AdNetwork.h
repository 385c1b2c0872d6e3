#pragma once
// The ad network a phone build gets from its advertising vendor, as a local
// service with the same surface. The app creates one (engine service) when it
// starts and it lives as long as the engine; it owns the network's thread,
// the per-unit behaviour (AdUnitSettings) and, in a window, the drawing of
// banners and full-screen cards (AdCards) on an overlay above everything.
//
// Loads complete on the network's own thread after the unit's latency; every
// event of every ad is raised there, so handlers must hand anything that
// touches game state to the main thread (RunOnMainThread). The network's clock
// is frame time, advanced at the start of every frame whether the game is
// paused or not (so a seeded headless run replays exactly, and a full-screen
// ad still closes at time scale 0); the frame waits until the events that fell
// due have been raised.
//
// A shown full-screen ad (interstitial, rewarded, rewarded interstitial,
// app-open) pauses the application through the engine's pause (pause
// callbacks, no game time, audio paused) until it closes, unless the game
// turned that option off. Headless it closes itself after its duration; in a
// window it closes with its close button (mouse or touch) or Escape, Return or
// the controller's A/B button. Rewarded formats earn their reward when their
// duration has run (a card closed before that earns nothing).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/sdk/AdTypes.h"
#include "engine/sdk/AdUnitSettings.h"

namespace engine {

class Engine;
class AdHub;
class AdCards;

class AdNetwork final : public EngineService {
public:
    struct Options {
        AdUnitSettings units;  // how each unit answers
        // In a window the player closes a full-screen ad; headless it closes
        // itself after its duration. Banners and cards are drawn either way
        // (a headless screenshot shows them).
        bool window = false;
    };

    // Starts the network's thread and makes this the current network. One at a time.
    AdNetwork(Engine& engine, Options options);
    // Stops the thread; ads still alive raise nothing more and load nothing.
    ~AdNetwork() override;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // The running network, or null. Main thread.
    static AdNetwork* Current();

    // The SDK's entry points, as the game calls them.
    // Initialises; `onComplete` is raised on the network's thread (at once
    // when it already is initialised). Ads load before it too.
    static void Initialize(std::function<void(const AdInitStatus&)> onComplete);
    // Whether a shown full-screen ad pauses the application (on by default).
    static void SetAppPauseWhileShowing(bool pause);
    // The SDK's main-thread executor: runs `action` on the engine's main
    // thread during the next frame. Any thread.
    static void RunOnMainThread(std::function<void()> action);

    // What the network shows, for tests, telemetry and scripts. Main thread.
    bool initialized() const;
    bool fullScreenShowing() const;
    std::string fullScreenUnit() const;  // empty when none shows
    double fullScreenElapsed() const;    // seconds the shown ad has run
    struct BannerFrame {
        std::string unitId;
        int x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom-left (as the pointer's)
    };
    std::vector<BannerFrame> visibleBanners() const;
    // Closes the shown full-screen ad as its close button does: at the start
    // of the next frame, so the key or tap that closed it never reaches the
    // game. False when none shows.
    bool CloseFullScreen();
    // Replaces the per-unit behaviour for later loads and shows.
    void SetUnitSettings(AdUnitSettings units);

    // Engine hooks. PollInput (every frame, paused or not): advance the clock,
    // present and close ads, take the card's keys, lay out the widgets.
    void PollInput() override;
    void Quit() override;

private:
    Engine& engine_;
    std::shared_ptr<AdHub> hub_;
    std::unique_ptr<AdCards> cards_;
};

}  // namespace engine
