#pragma once
// The steps every cross-promotion handler shares: at start, load the cached
// descriptor or download one; accept a download only when its version is
// newer (deleting icons past a shrunken list), cache its text and refresh;
// fetch the icons. Mixed into each handler component beside its own panel
// wiring, which supplies the file names, the log prefix, the per-class
// "updates checked" flag and the refresh (updateUI). Main thread; the
// routines run on the handler component and end with it.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/promo/PromoDescriptor.h"
#include "game/promo/PromoFileSet.h"

class PromoDescriptorSteps {
public:
    static constexpr const char* KEY_VERSION = "Version";
    static constexpr const char* KEY_APPLIST = "AppsList";
    static constexpr const char* KEY_IOS = "-iOS";
    static constexpr const char* KEY_ANDROID = "-Android";

    bool logOn = false;                           // the handler's debug lines
    std::string configFileUrl;                    // the descriptor's address (a setting)
    std::optional<PromoDescriptor> _currentDesc;  // absent until one is loaded or downloaded
    int randomNumberofApps = -1;                  // position in Items of the chosen app; -1: none
    std::string id;                               // the chosen app's package id
    // Transfer limits, seconds (tests shorten them against a stalled server).
    double descriptorTimeoutSeconds = 20;
    double iconTimeoutSeconds = 20;

    virtual ~PromoDescriptorSteps() = default;

    // Marks this class's download as started and starts it.
    void checkForUpdates();
    // `_currentDesc` from the cached file; absent when the file is missing or unreadable.
    void loadConfig();
    engine::Routine DownloadJsonDescriptor();
    // Fetches Items[index]'s icon into its file; false when there is no such
    // item or the download failed (no file is written then).
    engine::RoutineOf<bool> downloadImage(int index);
    virtual engine::Routine updateUI(bool forceReplace) = 0;

protected:
    virtual const PromoFileSet& files() const = 0;
    virtual bool& updatesChecked() = 0;
    virtual std::string_view logPrefix() const = 0;  // "NativeAds: ", "SelfCrossPromo: "
    virtual std::optional<PromoDescriptor> Parse(std::string_view json) const = 0;
    virtual engine::Component& owner() = 0;
    // Around each icon download of a refresh (one handler writes extra lines).
    virtual void BeforeIconDownload(int) {}
    virtual void AfterIconDownload(bool) {}

    // Before the first frame: the cache, or a download when there is none or
    // it cannot be read.
    void StartUp();
    // Accepts a downloaded descriptor (updateNativeAds, updateMoreAppsPage).
    engine::Routine AcceptDescriptor(std::string responseJson);
    // Icons 0 .. AppsCount - 1 that are missing, or all of them with `force`.
    engine::Routine FetchIcons(bool force);
    void Log(const std::string& text) const;  // with the prefix, when logOn

private:
    bool cacheUnreadable_ = false;  // the cache on disk could not be read: its icons may be stale
};
