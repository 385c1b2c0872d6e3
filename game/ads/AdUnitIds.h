#pragma once
// The ad unit identifiers in force: the mediation manager's five lists, the
// three app-open units and the facade's two fallback units. Each is a setting
// of settings.json with a test unit as its default; GameSettings registers them
// before the file is read, and the objects that use them copy them when they
// are created (the ad services at the splash). Main thread only.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class AdUnitIds {
public:
    // Most identifiers a list setting may hold; a list is written as one string,
    // identifiers separated by commas, highest priority first (empty: no unit).
    static constexpr size_t kMaxUnitsPerList = 3;

    // The built-in test units. Banner and rectangle banner share one, rewarded
    // video and rewarded interstitial another.
    static const char* const kTestBannerUnit;
    static const char* const kTestInterstitialUnit;
    static const char* const kTestRewardedUnit;
    static const char* const kTestAppOpenUnit;

    static std::vector<std::string> bannerAdUnitIds;
    static std::vector<std::string> RectbannerAdUnitIds;
    static std::vector<std::string> interstitalAdUnitIds;
    static std::vector<std::string> rewardAdUnitIds;
    static std::vector<std::string> rewardInterstitialAdUnitIds;
    static std::string HIGH_AD_UNIT_ID, MED_AD_UNIT_ID, ALLPRICE_AD_UNIT_ID;
    // The facade's fallback units, copied into AdMob by the ad settings component.
    static std::string adMobInterstitial, adMobRewarded;

    static void Register();

    // The identifiers of a list setting's text, or nullopt (and why) when it is
    // not up to kMaxUnitsPerList valid identifiers.
    static std::optional<std::vector<std::string>> ParseList(const std::string& text, std::string* why);
};
