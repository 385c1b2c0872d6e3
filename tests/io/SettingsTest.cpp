// The settings registry with the game's own settings: what a settings file
// puts in force, and how every kind of bad file or value is reported and
// ignored while the defaults stay.
#include "engine/io/Settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Debug.h"
#include "game/data/GameConstants.h"
#include "game/data/GameSettings.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::Debug;
using engine::LogLevel;
using engine::Settings;

// The registry, the GameConstants values and the captured log belong to the process and not to a
// test object, so the fixture rebuilds them on both sides of a test. A value loaded in one test
// would otherwise still be in force in the next.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetQuiet(true);
        Fresh();
    }
    // Repeated after the test so that suites running later in the same process find the defaults,
    // not the last file loaded here.
    void TearDown() override { Fresh(); }
    // A new process's registry: every setting at its default.
    static void Fresh() {
        // Clear has to come before Register, which fills the emptied registry again. The captured
        // log is dropped last, so a line logged by either step cannot satisfy Logged or upset the
        // check that nothing was logged.
        Settings::Clear();
        GameSettings::Register();
        Debug::ClearCaptured();
    }
    // The file name stays the same, so a second Write in a test replaces the first text. The
    // stream is a temporary that closes at the end of its statement, which puts the whole text on
    // disk before Load opens the file; binary mode keeps the bytes exactly as given.
    fs::path Write(const std::string& text) {
        const fs::path file = folder / "settings.json";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        return file;
    }
    // For registered string settings: the result of Get is dereferenced unchecked, and std::get
    // throws when the value holds another type.
    static std::string StringOf(const std::string& key) { return std::get<std::string>(*Settings::Get(key)); }
    // Level and text must match in the same line. The text is a substring, so a case can quote the
    // telling part of a message and leave out the file path.
    static bool Logged(LogLevel level, const std::string& text) {
        for (const auto& line : Debug::Captured())
            if (line.level == level && line.text.find(text) != std::string::npos) return true;
        return false;
    }

    // Must stay above folder, whose initialiser reads temp.path(); members are initialised in the
    // order they are declared.
    testkit::TempFolder temp{"taxi-settings-test"};
    const fs::path folder = temp.path();
};

TEST_F(SettingsTest, AFileChangesTheAddressesInForce) {
    // Copied before Load, because the expected rate address is built from the default store
    // address after the file has been applied.
    const std::string defaultDetails = GameConstants::_StoreDetails;
    const std::string defaultPrivacy = GameConstants::_PrivacyPolicy;
    ASSERT_TRUE(Settings::Load(Write(R"({"_MoreApps": "https://example.org/more?id=Cab",
                                          "_PackageName": "org.example.cab"})"),
                               false));
    EXPECT_EQ(GameConstants::_MoreApps, "https://example.org/more?id=Cab");
    EXPECT_EQ(GameConstants::_PackageName, "org.example.cab");
    // The file does not name this address. It is the store address followed by the package id, so
    // a new package id alone has to change it.
    EXPECT_EQ(GameConstants::_RateUs, defaultDetails + "org.example.cab");
    EXPECT_EQ(GameConstants::_PrivacyPolicy, defaultPrivacy);
    // Comparing two booleans tests both directions: the two keys in the file are marked as coming
    // from it, and the other entries are not.
    for (const Settings::Entry& e : Settings::Entries())
        EXPECT_EQ(e.fromFile, e.setting->key == "_MoreApps" || e.setting->key == "_PackageName")
            << e.setting->key;
    EXPECT_TRUE(Logged(LogLevel::Info, "2 values from"));

    // The store address moves the rate page with it.
    ASSERT_TRUE(Settings::Load(
        Write(R"({"storeDetailsAddress": "https://store.example.net/app/details?id="})"), false));
    // No Fresh stands between the two loads, so the package id from the first file is still in
    // force and ends the new address.
    EXPECT_EQ(GameConstants::_RateUs, "https://store.example.net/app/details?id=org.example.cab");
}

TEST_F(SettingsTest, BadFilesAreReportedAndTheDefaultsStay) {
    const std::string defaultMoreApps = StringOf("_MoreApps");
    // Two groups share the table. When the file as a whole cannot be used, Load returns false and
    // logs an error; when the file is read but one entry is refused, Load returns true and logs a
    // warning.
    struct Case {
        const char* what;
        std::string text;
        bool usable;           // Load's answer
        LogLevel level;        // of the line that reports it
        std::string reported;  // in that line
    };
    // The oversized text is well-formed JSON, so size is its sole defect: 15 characters before the
    // filler and 2 after it bring it to kMaxFileBytes + 17. The overlong value passes the file cap
    // but is itself 18 + 5000 = 5018 characters.
    const Case cases[] = {
        {"not JSON", "{\"_MoreApps\": \"https://x.example\"", false, LogLevel::Error, "is not valid JSON"},
        {"not an object", "[\"_MoreApps\", \"https://x.example\"]", false, LogLevel::Error,
         "does not hold a JSON object"},
        {"empty file", "", false, LogLevel::Error, "is not valid JSON"},
        {"too big", "{\"_MoreApps\": \"" + std::string(Settings::kMaxFileBytes, 'a') + "\"}", false,
         LogLevel::Error, "cannot read"},
        {"unknown key", R"({"MoreApps": "https://x.example"})", true, LogLevel::Warning,
         "unknown key 'MoreApps'"},
        {"wrong type", R"({"_MoreApps": 7})", true, LogLevel::Warning, "'_MoreApps' is not a string"},
        {"not a web address", R"({"_MoreApps": "javascript:void"})", true, LogLevel::Warning,
         "is not an http:// or https:// address"},
        {"an address with a space", R"({"_MoreApps": "https://x.example/a b"})", true, LogLevel::Warning,
         "holds a space"},
        {"an address without a host", R"({"_MoreApps": "https:///path"})", true, LogLevel::Warning,
         "has no host"},
        {"a store address without the query", R"({"storeDetailsAddress": "https://x.example/app"})", true,
         LogLevel::Warning, "does not end in details?id="},
        {"not a package id", R"({"_PackageName": "com..cab"})", true, LogLevel::Warning,
         "is not a package id"},
        {"an overlong value", "{\"_MoreApps\": \"https://x.example/" + std::string(5000, 'p') + "\"}", true,
         LogLevel::Warning, "is longer than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a line logged by the previous case could satisfy the Logged check of the
        // next one.
        Fresh();
        EXPECT_EQ(Settings::Load(Write(c.text), false), c.usable);
        EXPECT_TRUE(Logged(c.level, c.reported));
        EXPECT_EQ(GameConstants::_MoreApps, defaultMoreApps);
        // Covers the cases that aim at a key other than _MoreApps: a refused value must not mark
        // its entry as coming from the file.
        for (const Settings::Entry& e : Settings::Entries()) EXPECT_FALSE(e.fromFile) << e.setting->key;
    }

    // A folder where the file belongs, and a missing file named on the command line.
    Fresh();
    // The last case left a regular file under this name, and a directory cannot be created over
    // it.
    fs::remove(folder / "settings.json");
    fs::create_directory(folder / "settings.json");
    EXPECT_FALSE(Settings::Load(folder / "settings.json", false));
    EXPECT_TRUE(Logged(LogLevel::Error, "cannot read"));
    Fresh();
    // A missing file counts as success either way. The second argument decides whether it is
    // reported: true gives a warning, false gives silence.
    EXPECT_TRUE(Settings::Load(folder / "elsewhere.json", true));
    EXPECT_TRUE(Logged(LogLevel::Warning, "does not exist"));
    Fresh();
    EXPECT_TRUE(Settings::Load(folder / "elsewhere.json", false));
    EXPECT_TRUE(Debug::Captured().empty()) << "no file at the usual place is the ordinary case";
}

// A later subsystem's secret (an ad network key, say) is applied but never
// shown: not in the log, not in the listing, not when its value is refused.
TEST_F(SettingsTest, SecretValuesNeverReachTheLog) {
    std::string applied;
    Settings::Register({.key = "AdsNetwork.appKey",
                        .type = Settings::Type::String,
                        .defaultValue = std::string(),
                        .appliesTo = "test",
                        .check =
                            [](const Settings::Value& v) {
                                // A check returns an empty string to accept a value, and otherwise
                                // the reason for refusing it.
                                return std::get<std::string>(v).size() == 12 ? "" : "is not 12 characters";
                            },
                        .apply = [&](const Settings::Value& v) { applied = std::get<std::string>(v); },
                        .secret = true});
    // The first value has 12 characters and is accepted, the second has 11 and is refused. Both
    // contain "hush", so one search finds a leak of either.
    for (const char* value : {"hush-hush-42", "hush-hush-4"}) {
        Debug::ClearCaptured();
        Settings::Load(Write(std::string(R"({"AdsNetwork.appKey": ")") + value + "\"}"), false);
        for (const auto& line : Debug::Captured())
            EXPECT_EQ(line.text.find("hush"), std::string::npos) << line.text;
    }
    // Still the first value: the refused one must not reach apply.
    EXPECT_EQ(applied, "hush-hush-42");
    for (const Settings::Entry& e : Settings::Entries())
        if (e.setting->secret) {
            EXPECT_EQ(Settings::Describe(e), "(secret)");
        }
}

TEST(SettingsChecks, AdUnitIds) {
    const auto check = Settings::AdUnitId();
    // A valid id has 16 digits before the slash and 10 after it; the refused ones differ from it
    // by a digit or by the separator, or are empty.
    const struct {
        const char* id;
        bool ok;
    } cases[] = {
        {"ca-app-pub-3940256099942544/6300978111", true},
        {"ca-app-pub-3940256099942544/630097811", false},    // nine digits after the slash
        {"ca-app-pub-394025609994254/6300978111", false},    // fifteen before
        {"ca-app-pub-3940256099942544~6300978111", false},   // an app id, not a unit
        {"ca-app-pub-3940256099942544/63009781110", false},  // one digit too many
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(check(std::string(c.id)).empty(), c.ok) << c.id;
}

}  // namespace
