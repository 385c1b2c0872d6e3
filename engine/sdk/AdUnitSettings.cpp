/*
 * Reads the per-unit ad behaviour from a JSON file and answers lookups on it. Load reads the file
 * under a size cap and passes the text to Parse, which checks size and nesting before parsing,
 * reads the default entry, and then lays each unit's fields over a copy of it. One bad entry
 * rejects the whole file, and Load then logs the reason and returns the built-in settings. For and
 * Fills serve the result.
 */
#include "engine/sdk/AdUnitSettings.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/io/DataFolder.h"
#include "engine/io/JsonValue.h"

namespace engine {
namespace {

// The file is an object of unit objects holding at most a list: three levels.
constexpr int kMaxDepth = 3;
constexpr const char* kDefaultKey = "default";

// Accepts 0 to kMaxSeconds, both ends included. On refusal `out` keeps its earlier value and `why`
// names the field; the two readers below follow the same rule.
bool ReadSeconds(const nlohmann::json& v, double& out, std::string& why, const std::string& field) {
    if (!v.is_number()) {
        why = field + " is not a number";
        return false;
    }
    const double s = v.get<double>();
    if (!std::isfinite(s) || s < 0 || s > AdUnitSettings::kMaxSeconds) {
        why =
            field + " is outside 0.." + std::to_string(static_cast<int>(AdUnitSettings::kMaxSeconds)) + " s";
        return false;
    }
    out = s;
    return true;
}

bool ReadText(const nlohmann::json& v, std::string& out, std::string& why, const std::string& field) {
    if (!v.is_string()) {
        why = field + " is not a string";
        return false;
    }
    const auto& s = v.get_ref<const std::string&>();
    if (s.size() > AdUnitSettings::kMaxStringBytes) {
        why = field + " is longer than " + std::to_string(AdUnitSettings::kMaxStringBytes) + " bytes";
        return false;
    }
    out = s;
    return true;
}

// Both bounds are inclusive, and `max` must not be negative, since it is cast to unsigned for the
// first comparison. A number written as 3.0 is parsed as floating point and refused here.
bool ReadInt(const nlohmann::json& v, std::int64_t min, std::int64_t max, std::int64_t& out, std::string& why,
             const std::string& field) {
    if (!v.is_number_integer()) {
        why = field + " is not an integer";
        return false;
    }
    // Unsigned values past the signed range read as out of range, not wrapped.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
        why = field + " is out of range";
        return false;
    }
    const std::int64_t n = v.get<std::int64_t>();
    if (n < min || n > max) {
        why = field + " is out of range";
        return false;
    }
    out = n;
    return true;
}

// Applies the fields of `entry` over `b`. False with the reason on the first bad field.
bool ReadBehaviour(const nlohmann::json& entry, AdUnitBehaviour& b, std::string& why) {
    if (!entry.is_object()) {
        why = "is not an object";
        return false;
    }
    // A field the entry leaves out keeps what `b` already holds. A failure can leave `b` half
    // changed, so the caller has to discard it, as Parse does by returning nothing.
    for (const auto& [key, v] : entry.items()) {
        if (key == "fill") {
            if (v.is_boolean()) {
                // A single value becomes a list of one, which Fills then repeats for every load.
                b.fill = {v.get<bool>()};
            } else if (v.is_array()) {
                // An empty list is refused because Fills takes an empty list to mean that every
                // load fills.
                if (v.empty() || v.size() > AdUnitSettings::kMaxFillEntries) {
                    why = "fill needs 1.." + std::to_string(AdUnitSettings::kMaxFillEntries) + " entries";
                    return false;
                }
                // The unit's list replaces the one copied from the default rather than adding to
                // it.
                b.fill.clear();
                for (const auto& e : v) {
                    if (!e.is_boolean()) {
                        why = "fill holds something other than true or false";
                        return false;
                    }
                    b.fill.push_back(e.get<bool>());
                }
            } else {
                why = "fill is neither true/false nor a list of them";
                return false;
            }
        } else if (key == "latency") {
            if (!ReadSeconds(v, b.latencySeconds, why, key)) return false;
        } else if (key == "duration") {
            if (!ReadSeconds(v, b.durationSeconds, why, key)) return false;
        } else if (key == "failureCode") {
            std::int64_t n = 0;
            if (!ReadInt(v, 0, 1000, n, why, key)) return false;
            // The cast cannot lose anything, as ReadInt has limited the value to 0..1000.
            b.failureCode = static_cast<int>(n);
        } else if (key == "failureMessage") {
            if (!ReadText(v, b.failureMessage, why, key)) return false;
        } else if (key == "showFailure") {
            if (v.is_boolean()) {
                // False stores an empty message, which overrides one inherited from the default
                // entry.
                b.showFailure = v.get<bool>() ? "The ad could not be shown." : "";
            } else if (!ReadText(v, b.showFailure, why, key)) {
                why = "showFailure is neither true/false nor a message";
                return false;
            }
        } else if (key == "reward") {
            if (!v.is_boolean()) {
                why = "reward is not true or false";
                return false;
            }
            b.reward = v.get<bool>();
        } else if (key == "rewardType") {
            if (!ReadText(v, b.rewardType, why, key)) return false;
        } else if (key == "rewardAmount") {
            // The type test has to stay first: get<double> throws on a value that is not a number.
            if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 ||
                v.get<double>() > 1e9) {
                why = "rewardAmount is not a number in 0..1e9";
                return false;
            }
            b.rewardAmount = v.get<double>();
        } else if (key == "paidCurrency") {
            if (!ReadText(v, b.paidCurrency, why, key)) return false;
        } else if (key == "paidMicros") {
            // The upper bound is the whole signed range, so 9223372036854775808, one past it, is
            // caught by ReadInt's unsigned check.
            if (!ReadInt(v, 0, std::numeric_limits<std::int64_t>::max(), b.paidMicros, why, key))
                return false;
        } else {
            // An unknown field is an error, so a misspelt name gets reported instead of silently
            // leaving the default in force.
            why = "has an unknown field '" + key + "'";
            return false;
        }
    }
    return true;
}

}  // namespace

// Loads past the end of the list repeat its last entry: with {false, true}, load 0 fails and loads
// 1, 2 and later fill. The empty check also keeps size() - 1 from wrapping around.
bool AdUnitBehaviour::Fills(std::size_t loadIndex) const {
    if (fill.empty()) return true;
    return fill[std::min(loadIndex, fill.size() - 1)];
}

// The reference points into these settings, so it must not outlive them or be kept across their
// replacement.
const AdUnitBehaviour& AdUnitSettings::For(const std::string& unitId) const {
    const auto it = units_.find(unitId);
    return it != units_.end() ? it->second : defaults_;
}

std::optional<AdUnitSettings> AdUnitSettings::Parse(std::string_view text, std::string& why) {
    if (text.size() > kMaxFileBytes) {
        why = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return std::nullopt;
    }
    if (JsonValue::NestingDepth(text) > kMaxDepth) {
        why = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    // The false argument turns parse exceptions off; malformed text comes back as a discarded
    // value, tested next.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    if (doc.size() > kMaxUnits + 1) {
        why = "more than " + std::to_string(kMaxUnits) + " units";
        return std::nullopt;
    }
    AdUnitSettings out;
    // The default first: every unit's entry starts from it.
    if (const auto d = doc.find(kDefaultKey); d != doc.end()) {
        if (!ReadBehaviour(*d, out.defaults_, why)) {
            why = std::string(kDefaultKey) + " " + why;
            return std::nullopt;
        }
    }
    for (const auto& [unit, entry] : doc.items()) {
        if (unit == kDefaultKey) continue;
        if (unit.empty() || unit.size() > kMaxStringBytes) {
            why = "a unit id is empty or longer than " + std::to_string(kMaxStringBytes) + " bytes";
            return std::nullopt;
        }
        // If the default sets a latency of 2 and the unit only sets fill, the unit keeps the
        // latency of 2.
        AdUnitBehaviour b = out.defaults_;
        if (!ReadBehaviour(entry, b, why)) {
            // The reasons are worded to follow this prefix, giving for instance "unit 'x' is not
            // an object".
            why = "unit '" + unit + "' " + why;
            return std::nullopt;
        }
        out.units_[unit] = std::move(b);
    }
    return out;
}

AdUnitSettings AdUnitSettings::Load(const std::filesystem::path& file) {
    std::error_code ec;
    // Having no file is a normal case and gives the built-in settings without a warning. With the
    // error code overload, a path that cannot be checked counts as absent instead of throwing.
    if (file.empty() || !std::filesystem::exists(file, ec)) return {};
    const std::optional<std::string> text = ReadFileCapped(file, kMaxFileBytes);
    // This reason stands when the read itself fails; when Parse refuses the text, it overwrites it
    // with its own.
    std::string why = "unreadable, not a regular file or over " + std::to_string(kMaxFileBytes) + " bytes";
    std::optional<AdUnitSettings> parsed;
    if (text) parsed = Parse(*text, why);
    if (!parsed) {
        Debug::LogWarning("AdNetwork: ignoring " + file.string() + " (" + why +
                          "); every unit fills after the built-in latency");
        return {};
    }
    Debug::Log("AdNetwork: unit behaviour from " + file.string() + " (" +
               std::to_string(parsed->units().size()) + " units)");
    return *parsed;
}

}  // namespace engine
