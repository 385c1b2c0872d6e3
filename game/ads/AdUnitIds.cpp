/*
 * Binds the ad unit variables to named settings and parses the settings that hold several units.
 * Register describes each setting with a default, a check and an apply step; the check yields an
 * empty text for an acceptable value or the reason for refusing it, and apply writes the value
 * into the static variable. List settings go through ParseList in both steps, so what is checked
 * and what is stored follow the same rules.
 */
#include "game/ads/AdUnitIds.h"

#include "engine/io/Settings.h"

using engine::Settings;

const char* const AdUnitIds::kTestBannerUnit = "ca-app-pub-0000000000000000/1000000001";
const char* const AdUnitIds::kTestInterstitialUnit = "ca-app-pub-0000000000000000/1000000002";
const char* const AdUnitIds::kTestRewardedUnit = "ca-app-pub-0000000000000000/1000000003";
const char* const AdUnitIds::kTestAppOpenUnit = "ca-app-pub-0000000000000000/1000000004";

std::vector<std::string> AdUnitIds::bannerAdUnitIds;
std::vector<std::string> AdUnitIds::RectbannerAdUnitIds;
std::vector<std::string> AdUnitIds::interstitalAdUnitIds;
std::vector<std::string> AdUnitIds::rewardAdUnitIds;
std::vector<std::string> AdUnitIds::rewardInterstitialAdUnitIds;
std::string AdUnitIds::HIGH_AD_UNIT_ID;
std::string AdUnitIds::MED_AD_UNIT_ID;
std::string AdUnitIds::ALLPRICE_AD_UNIT_ID;
std::string AdUnitIds::adMobInterstitial;
std::string AdUnitIds::adMobRewarded;

namespace {

// Strips spaces and tabs from both ends; other white space stays. For " id " the first kept
// position is 1 and the last is 2, so 2 - 1 + 1 = 2 characters are taken.
std::string Trim(const std::string& s) {
    const size_t from = s.find_first_not_of(" \t");
    // Blank text has no first character to keep, and substr with npos as its start would throw.
    if (from == std::string::npos) return "";
    return s.substr(from, s.find_last_not_of(" \t") - from + 1);
}

// The apply step keeps a reference to `into`, so the target must live as long as the setting; the
// callers pass static members.
void RegisterList(const char* key, const char* unit, const char* appliesTo, std::vector<std::string>& into) {
    Settings::Register({.key = key,
                        .type = Settings::Type::String,
                        .defaultValue = std::string(unit),
                        .appliesTo = appliesTo,
                        .check =
                            [](const Settings::Value& v) {
                                std::string why;
                                // Only the reason matters here: it stays empty when the text
                                // parses, which is the check's way of saying yes.
                                AdUnitIds::ParseList(std::get<std::string>(v), &why);
                                return why;
                            },
                        .apply =
                            [&into](const Settings::Value& v) {
                                // The fallback turns a text that does not parse into an empty
                                // list, meaning no units, instead of reading an empty optional.
                                into = AdUnitIds::ParseList(std::get<std::string>(v), nullptr)
                                           .value_or(std::vector<std::string>{});
                            }});
}

void RegisterUnit(const char* key, const char* unit, const char* appliesTo, std::string& into) {
    Settings::Register({.key = key,
                        .type = Settings::Type::String,
                        .defaultValue = std::string(unit),
                        .appliesTo = appliesTo,
                        .check = Settings::AdUnitId(),
                        .apply = [&into](const Settings::Value& v) { into = std::get<std::string>(v); }});
}

}  // namespace

// Splits at commas and trims each piece. In "a, b" the comma at 1 gives "a", the search resumes at
// 2, and " b" becomes "b"; with no comma left the loop ends. One refused piece refuses the whole
// list, so a partial list is not returned.
std::optional<std::vector<std::string>> AdUnitIds::ParseList(const std::string& text, std::string* why) {
    auto refuse = [why](std::string reason) -> std::optional<std::vector<std::string>> {
        // The caller may pass null when it does not need the reason.
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    std::vector<std::string> ids;
    // Blank text is a valid, empty list. It has to be caught before the loop, which would
    // otherwise hand an empty identifier to the unit check.
    if (Trim(text).empty()) return ids;
    const Settings::Check isUnit = Settings::AdUnitId();
    size_t from = 0;
    while (true) {
        const size_t comma = text.find(',', from);
        const std::string id =
            Trim(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (std::string bad = isUnit(Settings::Value(id)); !bad.empty())
            return refuse("holds '" + id + "', which " + bad);
        ids.push_back(id);
        // Tested after adding, so three units pass and the fourth refuses the list.
        if (ids.size() > kMaxUnitsPerList)
            return refuse("holds more than " + std::to_string(kMaxUnitsPerList) + " units");
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return ids;
}

// Each list defaults to a single unit, so without other settings a format has just index 0.
void AdUnitIds::Register() {
    RegisterList("bannerAdUnitIds", kTestBannerUnit,
                 "standard banner units, highest priority first (up to 3, comma-separated)", bannerAdUnitIds);
    RegisterList("RectbannerAdUnitIds", kTestBannerUnit,
                 "rectangle banner units, highest priority first (up to 3, comma-separated)",
                 RectbannerAdUnitIds);
    RegisterList("interstitalAdUnitIds", kTestInterstitialUnit,
                 "interstitial units, highest priority first (up to 3, comma-separated)",
                 interstitalAdUnitIds);
    RegisterList("rewardAdUnitIds", kTestRewardedUnit,
                 "rewarded video units, highest priority first (up to 3, comma-separated)", rewardAdUnitIds);
    RegisterList("rewardInterstitialAdUnitIds", kTestRewardedUnit,
                 "rewarded interstitial units, highest priority first (up to 3, comma-separated)",
                 rewardInterstitialAdUnitIds);
    RegisterUnit("HIGH_AD_UNIT_ID", kTestAppOpenUnit, "the app-open ad's high-priority unit",
                 HIGH_AD_UNIT_ID);
    RegisterUnit("MED_AD_UNIT_ID", kTestAppOpenUnit, "the app-open ad's medium-priority unit",
                 MED_AD_UNIT_ID);
    RegisterUnit("ALLPRICE_AD_UNIT_ID", kTestAppOpenUnit, "the app-open ad's last (all-price) unit",
                 ALLPRICE_AD_UNIT_ID);
    RegisterUnit("adMobInterstitial", kTestInterstitialUnit, "the ad facade's fallback interstitial unit",
                 adMobInterstitial);
    RegisterUnit("adMobRewarded", kTestRewardedUnit, "the ad facade's fallback rewarded unit", adMobRewarded);
}
