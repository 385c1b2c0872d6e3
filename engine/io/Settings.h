#pragma once
// The settings registry: addresses, identifiers and tunables that ship with
// built-in defaults and can be changed without a new build through
// <data-dir>/settings.json (or the file given by --settings).
//
// Each owner registers its settings when the app starts (key, type, default,
// where it applies, how to check a value and how to hand it over); Register
// hands the default over at once. The app then calls Load once: every valid
// value in the file is handed to its owner, and everything else (a file that
// is not JSON, an unknown key, a value of the wrong type or one its check
// refuses) is reported in the debug log and ignored, never fatal. Values of
// settings marked secret never reach the log or the printed listing.
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Settings {
public:
    enum class Type { String, Int, Float, Bool };
    using Value = std::variant<std::string, std::int64_t, double, bool>;
    // Says why a value is refused, or returns an empty string to accept it.
    using Check = std::function<std::string(const Value&)>;

    struct Setting {
        std::string key;  // as the file names it, e.g. "NativeAdsHandler.configFileUrl"
        Type type = Type::String;
        Value defaultValue;                       // of `type`
        std::string appliesTo;                    // where the value is used, for the listing
        Check check;                              // optional
        std::function<void(const Value&)> apply;  // hands a value to its owner; optional
        bool secret = false;                      // never logged or printed
    };

    struct Entry {
        const Setting* setting;
        Value value;
        bool fromFile;  // false: the built-in default
    };

    // Largest settings file read, and longest string value accepted.
    static constexpr size_t kMaxFileBytes = 256 * 1024;
    static constexpr size_t kMaxStringBytes = 4096;

    // Adds a setting and applies its default. A key registered twice keeps the
    // first registration (an error line says so).
    static void Register(Setting setting);
    // Reads the file and applies its values. `explicitFile`: the player named
    // it (--settings), so a missing file is worth a warning. Returns false
    // when the file was present but could not be used as a whole.
    static bool Load(const std::filesystem::path& file, bool explicitFile);

    static std::optional<Value> Get(const std::string& key);
    // Every setting in registration order, with the value in force.
    static std::vector<Entry> Entries();
    // The value as JSON text; "(secret)" for a secret one.
    static std::string Describe(const Entry& entry);
    static const char* TypeName(Type type);
    // Forgets every registration and value (tests).
    static void Clear();

    // Checks for common kinds of value.
    static Check HttpAddress(bool allowEmpty);  // an http:// or https:// address, no spaces
    static Check PackageId();                   // a store package id: letters, digits, '_', dotted
    static Check AdUnitId();                    // "ca-app-pub-" + 16 digits + "/" + 10 digits
    static Check IntRange(std::int64_t min, std::int64_t max);
};

}  // namespace engine
