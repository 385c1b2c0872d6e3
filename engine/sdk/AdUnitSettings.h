#pragma once
// How the local ad network answers each ad unit: whether loads fill, how long
// they take, what a failure says, whether shows fail, whether rewarded ads
// reward, how long a full-screen ad runs and what an impression pays. Read
// from <data-dir>/ad-network.json when the network starts; tests build it from
// JSON text the same way. The file's shape:
//
//   { "default": { "latency": 1.0 },
//     "ca-app-pub-0000000000000000/1111111111": { "fill": false,
//         "failureMessage": "No ads meet eCPM floor" },
//     "ca-app-pub-0000000000000000/2222222222": { "fill": [false, true] } }
//
// Fields (each optional; a unit's entry starts from "default", which starts
// from the built-in values below): "fill" true/false or a list used one entry
// per load (the last entry repeats), "latency" seconds, "failureCode",
// "failureMessage", "showFailure" (false, true, or the message a show fails
// with), "reward" true/false, "rewardType", "rewardAmount", "duration" seconds,
// "paidCurrency", "paidMicros". A file that breaks any of these rules (not
// JSON, too large, too deep, an unknown field, a value of the wrong type or
// out of range) is logged and ignored as a whole: the built-in values apply.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/AdTypes.h"

namespace engine {

// One unit's behaviour.
struct AdUnitBehaviour {
    std::vector<bool> fill{true};  // one entry per load; past the end the last one repeats
    double latencySeconds = 1.0;   // from load to loaded or failed
    int failureCode = kAdErrorNoFill;
    std::string failureMessage = "No fill.";
    std::string showFailure;  // not empty: every show of the unit fails with this message
    bool reward = true;       // rewarded formats earn their reward when watched to the end
    std::string rewardType = "coins";
    double rewardAmount = 1;
    double durationSeconds = 5.0;  // how long a full-screen ad runs (its countdown)
    std::string paidCurrency = "USD";
    std::int64_t paidMicros = 1000;  // paid per impression, millionths of the currency

    // Whether load number `loadIndex` (0 the first) of the unit fills.
    bool Fills(std::size_t loadIndex) const;
};

class AdUnitSettings {
public:
    static constexpr const char* kFileName = "ad-network.json";  // in the data folder
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;
    static constexpr std::size_t kMaxUnits = 256;
    static constexpr std::size_t kMaxFillEntries = 1024;
    static constexpr std::size_t kMaxStringBytes = 512;
    static constexpr double kMaxSeconds = 3600;

    // The behaviour of `unitId`: its own entry, else the default.
    const AdUnitBehaviour& For(const std::string& unitId) const;

    const AdUnitBehaviour& defaults() const { return defaults_; }
    const std::map<std::string, AdUnitBehaviour>& units() const { return units_; }
    void SetDefault(AdUnitBehaviour behaviour) { defaults_ = std::move(behaviour); }
    void SetUnit(const std::string& unitId, AdUnitBehaviour behaviour) {
        units_[unitId] = std::move(behaviour);
    }

    // Settings from the file's text, or nullopt with the reason in `why`.
    static std::optional<AdUnitSettings> Parse(std::string_view text, std::string& why);
    // Settings from `file`: a missing file gives the built-in values quietly,
    // a bad one gives them with a warning in the debug log naming the reason.
    static AdUnitSettings Load(const std::filesystem::path& file);

private:
    AdUnitBehaviour defaults_;
    std::map<std::string, AdUnitBehaviour> units_;
};

}  // namespace engine
