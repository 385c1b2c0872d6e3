/*
 * Keeps one process-wide list of typed settings, gives each its default, and overrides those
 * defaults from a JSON object in a file. Register must run before Load, since a key with no
 * registration is warned about and dropped, not held for later. In Load each value passes through
 * FromJson for its type and then the setting's own check; only then is it stored and handed to the
 * apply callback. The factories at the end build such checks, which return an empty string to
 * accept or the reason for refusal. Nothing here locks, so a call that changes the list must not
 * overlap another call.
 */
#include "engine/io/Settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/io/DataFolder.h"

namespace engine {
namespace {

struct Slot {
    std::unique_ptr<Settings::Setting> setting;  // stable address for Entry
    Settings::Value value;
    bool fromFile = false;
};

// Built on first use, so registrations made during static initialisation work whatever order the
// source files are initialised in.
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots;
    return slots;
}

// A linear search; the pointer returned lasts only until Register grows the vector or Clear
// empties it.
Slot* Find(const std::string& key) {
    for (Slot& s : Slots())
        if (s.setting->key == key) return &s;
    return nullptr;
}

// Keys in log lines are cut: a hostile file may hold a key of any length.
std::string Shown(const std::string& key) {
    std::string out;
    // Control bytes become '?', so a line break inside a key cannot split the log line. The cut
    // counts bytes, so it may fall inside a multi-byte character.
    for (unsigned char c : key.substr(0, 80)) out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    return key.size() > 80 ? out + "..." : out;
}

nlohmann::json ToJson(const Settings::Value& v) {
    return std::visit([](const auto& x) { return nlohmann::json(x); }, v);
}

// The value of `type` that the JSON holds, or nullopt with `why` set.
std::optional<Settings::Value> FromJson(const nlohmann::json& j, Settings::Type type, std::string& why) {
    // A break out of this switch means the wrong type and reaches the shared message at the end;
    // the length refusal sets its own reason and returns directly.
    switch (type) {
        case Settings::Type::String:
            if (!j.is_string()) break;
            if (j.get_ref<const std::string&>().size() > Settings::kMaxStringBytes) {
                why = "is longer than " + std::to_string(Settings::kMaxStringBytes) + " bytes";
                return std::nullopt;
            }
            return Settings::Value(j.get<std::string>());
        case Settings::Type::Int:
            if (j.is_number_integer()) {
                // Checked before the signed read, which would wrap: 9223372036854775808 is one
                // past INT64_MAX and is refused.
                if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t(INT64_MAX)) break;
                return Settings::Value(j.get<std::int64_t>());
            }
            // 3.0 is written by tools that know only one kind of number.
            if (j.is_number_float() && std::trunc(j.get<double>()) == j.get<double>() &&
                std::fabs(j.get<double>()) < 9e15)
                return Settings::Value(static_cast<std::int64_t>(j.get<double>()));
            break;
        case Settings::Type::Float:
            // Whole JSON numbers are accepted as well, so 3 is stored as 3.0.
            if (j.is_number() && std::isfinite(j.get<double>())) return Settings::Value(j.get<double>());
            break;
        case Settings::Type::Bool:
            if (j.is_boolean()) return Settings::Value(j.get<bool>());
            break;
    }
    why = "is not " + std::string(type == Settings::Type::Int ? "an " : "a ") + Settings::TypeName(type);
    return std::nullopt;
}

}  // namespace

const char* Settings::TypeName(Type type) {
    switch (type) {
        case Type::String:
            return "string";
        case Type::Int:
            return "integer";
        case Type::Float:
            return "number";
        case Type::Bool:
            return "boolean";
    }
    return "?";
}

void Settings::Register(Setting setting) {
    if (Find(setting.key)) {
        Debug::LogError("Settings: '" + setting.key + "' is registered twice; the first registration stays");
        return;
    }
    Slot slot;
    // The default is copied out before the next line moves `setting` away.
    slot.value = setting.defaultValue;
    slot.setting = std::make_unique<Setting>(std::move(setting));
    // The default goes to apply at once, without passing through check. The slot is not in the
    // list yet, so a Get of this key from inside the callback returns nullopt.
    if (slot.setting->apply) slot.setting->apply(slot.value);
    Slots().push_back(std::move(slot));
}

// Returns false only when the file exists but cannot be read or is not a JSON object. A missing
// file, even an explicit one, and refused single values still give true.
bool Settings::Load(const std::filesystem::path& file, bool explicitFile) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        if (explicitFile)
            Debug::LogWarning("Settings: " + file.string() +
                              " does not exist; the built-in settings are in force");
        return true;
    }
    const std::optional<std::string> text = ReadFileCapped(file, kMaxFileBytes);
    if (!text) {
        Debug::LogError("Settings: cannot read " + file.string() +
                        " (not a regular file, unreadable, or over " + std::to_string(kMaxFileBytes) +
                        " bytes); the built-in settings are in force");
        return false;
    }
    // With exceptions switched off, a syntax error comes back as a discarded value, which is
    // tested below.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Debug::LogError("Settings: " + file.string() +
                        (doc.is_discarded() ? " is not valid JSON" : " does not hold a JSON object") +
                        "; the built-in settings are in force");
        return false;
    }
    int applied = 0, refused = 0;
    // Each key stands alone: a refused one is counted and skipped, and values already applied stay
    // in force.
    for (const auto& [key, value] : doc.items()) {
        Slot* slot = Find(key);
        if (!slot) {
            Debug::LogWarning("Settings: " + file.string() + ": unknown key '" + Shown(key) + "' ignored");
            ++refused;
            continue;
        }
        const Setting& s = *slot->setting;
        std::string why;
        std::optional<Value> v = FromJson(value, s.type, why);
        // The check runs only on a converted value, so it sees the right type; its text then
        // replaces `why`, and empty means accepted.
        if (v && s.check) why = s.check(*v);
        if (!v || !why.empty()) {
            // The refused value itself is not repeated: it may be a secret, or any length.
            Debug::LogWarning("Settings: " + file.string() + ": the value of '" + key + "' " + why +
                              "; the default stays");
            ++refused;
            continue;
        }
        slot->value = std::move(*v);
        slot->fromFile = true;
        // The callback must not register settings: growing the vector would invalidate `slot`,
        // which the log line below still reads.
        if (s.apply) s.apply(slot->value);
        Debug::Log("Settings: " + key + " = " + Describe({&s, slot->value, true}));
        ++applied;
    }
    Debug::Log("Settings: " + std::to_string(applied) + " value" + (applied == 1 ? "" : "s") + " from " +
               file.string() + (refused ? ", " + std::to_string(refused) + " ignored" : ""));
    return true;
}

std::optional<Settings::Value> Settings::Get(const std::string& key) {
    const Slot* slot = Find(key);
    if (!slot) return std::nullopt;
    return slot->value;
}

// The entries point at the registered Setting objects, which stay put while the list grows but are
// destroyed by Clear.
std::vector<Settings::Entry> Settings::Entries() {
    std::vector<Entry> out;
    for (const Slot& s : Slots()) out.push_back({s.setting.get(), s.value, s.fromFile});
    return out;
}

std::string Settings::Describe(const Entry& entry) {
    if (entry.setting->secret) return "(secret)";
    // Invalid UTF-8 is replaced instead of making dump throw, so logging a value cannot abort a
    // load. Strings come out in JSON quotes.
    return ToJson(entry.value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Drops the registrations along with the values, so a later Load knows no key until Register has
// run again.
void Settings::Clear() { Slots().clear(); }

Settings::Check Settings::HttpAddress(bool allowEmpty) {
    return [allowEmpty](const Value& v) -> std::string {
        const auto* s = std::get_if<std::string>(&v);
        if (!s) return "is not a string";
        if (s->empty()) return allowEmpty ? "" : "is empty";
        std::string lower(s->substr(0, 8));
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        const size_t rest = lower.starts_with("https://") ? 8 : lower.starts_with("http://") ? 7 : 0;
        if (rest == 0) return "is not an http:// or https:// address";
        if (s->size() == rest || (*s)[rest] == '/') return "has no host";
        for (unsigned char c : *s)
            if (c <= 0x20 || c == 0x7f) return "holds a space or a control character";
        return "";
    };
}

Settings::Check Settings::PackageId() {
    return [](const Value& v) -> std::string {
        const auto* s = std::get_if<std::string>(&v);
        if (!s) return "is not a string";
        // True at the start and after each dot, while a part still needs its first letter.
        // "com.example" ends with two segments and passes; "com" has one, "a..b" meets a dot too
        // early, and "a.b." ends with the flag still set.
        bool segmentStart = true;
        int segments = 0;
        for (unsigned char c : *s) {
            if (c == '.') {
                if (segmentStart) return "is not a package id (an empty part)";
                segmentStart = true;
                continue;
            }
            if (segmentStart) {
                if (!std::isalpha(c)) return "is not a package id (each part starts with a letter)";
                ++segments;
                segmentStart = false;
            } else if (!std::isalnum(c) && c != '_') {
                return "is not a package id (letters, digits and '_' only)";
            }
        }
        if (segmentStart || segments < 2) return "is not a package id (at least two dotted parts)";
        return "";
    };
}

Settings::Check Settings::AdUnitId() {
    return [](const Value& v) -> std::string {
        const auto* s = std::get_if<std::string>(&v);
        static const std::string prefix = "ca-app-pub-";
        auto digits = [&](size_t from, size_t n) {
            if (s->size() < from + n) return false;
            for (size_t i = from; i < from + n; ++i)
                if (!std::isdigit(static_cast<unsigned char>((*s)[i]))) return false;
            return true;
        };
        // The null test must come first, because `digits` dereferences `s`. The prefix is 11
        // characters, so the total is 38: digits at 11 to 26, '/' at 27, digits at 28 to 37.
        if (!s || !s->starts_with(prefix) || s->size() != prefix.size() + 27 || !digits(prefix.size(), 16) ||
            (*s)[prefix.size() + 16] != '/' || !digits(prefix.size() + 17, 10))
            return "is not an ad unit id (ca-app-pub-, 16 digits, '/', 10 digits)";
        return "";
    };
}

// Both ends are allowed: with 1 and 10, the values 1 and 10 pass while 0 and 11 are refused.
Settings::Check Settings::IntRange(std::int64_t min, std::int64_t max) {
    return [min, max](const Value& v) -> std::string {
        const auto* i = std::get_if<std::int64_t>(&v);
        if (!i) return "is not an integer";
        if (*i < min || *i > max) return "is outside " + std::to_string(min) + " to " + std::to_string(max);
        return "";
    };
}

}  // namespace engine
