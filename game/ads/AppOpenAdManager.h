#pragma once
// App-open ads: one full-screen ad 5 s after the game starts and one each time
// the player comes back to the game from the background, but not when the
// return is from another full-screen ad (those set isInterstialAdPresent just
// before they show). Loads from three units in falling priority, hides the
// banners the mediation manager shows while the ad covers the screen and
// restores them afterwards. Created with the ad services at the splash and
// survives scene loads; the ad's events are handed to the main thread, except
// the write of isShowingAd.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/sdk/AdAppOpen.h"

enum class CurrentPerority { High = 0, Medium = 1, Low = 2 };

class AppOpenAdManager : public engine::Component {
public:
    // How long a loaded ad counts as available.
    static constexpr std::chrono::hours kAdLifetime{4};

    CurrentPerority currentPerority = CurrentPerority::High;
    // Set by every other full-screen ad just before it shows; the next resume consumes it.
    static bool isInterstialAdPresent;
    std::string CURRENT_AD_UNIT_ID;
    std::string HIGH_AD_UNIT_ID, MED_AD_UNIT_ID, ALLPRICE_AD_UNIT_ID;
    std::shared_ptr<engine::AdAppOpen> ad;
    static std::atomic<bool> isShowingAd;
    std::chrono::system_clock::time_point loadTime;
    bool toggle = true;  // false for 1 s after each show
    bool isrecthide = false, isbannerhide = false;

    AppOpenAdManager();
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void LoadAd();
    void ShowAppOpenAd();
    void AppOpenLog(int i);
    void AppOpenToggle() { toggle = true; }
    void OffShowingAds() { isShowingAd = false; }
    bool IsAdAvailable() const;
    // The published manager; creates and publishes a bare one when there is none.
    static AppOpenAdManager* Instance();

    static const char* PriorityName(CurrentPerority priority);

private:
    static engine::Ref<AppOpenAdManager> instance;

    void ResetToHigh();
    void OnLoadCompleted(std::shared_ptr<engine::AdAppOpen> loaded, const std::string& error, bool failed);
    void Subscribe(engine::AdAppOpen& shown);
    void OnDismissed();
    void ForgetAd();

    std::weak_ptr<engine::AdAppOpen> subscribed_;  // the held ad whose events are already subscribed
    // The ad on screen, kept alive until it is dismissed or fails: a load that
    // completes meanwhile replaces `ad`, and must not end the ad being watched.
    std::shared_ptr<engine::AdAppOpen> onScreen_;
};
