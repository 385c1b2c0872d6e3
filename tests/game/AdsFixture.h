#pragma once
// The game's ad services on the real ad network with scripted fill: a fresh
// engine and profile (GameFixture), the settings registry with the unit lists
// a test gives, the ad network answering each unit as the test's ad-network
// JSON says, and the persistent services built as the splash builds them.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "content/game/GameScenes.h"
#include "engine/io/Settings.h"
#include "engine/sdk/AdNetwork.h"
#include "game/ads/AdMob.h"
#include "game/ads/AdsMediatorManagerWex.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/ads/RewardedAdsController.h"
#include "game/data/GameSettings.h"
#include "tests/support/TempFolder.h"

// Units of the tests' settings, one per role; the network answers them as scripted.
inline std::string Unit(int n) {
    std::string digits = std::to_string(n);
    return "ca-app-pub-1111111111111111/" + std::string(10 - digits.size(), '0') + digits;
}

class AdsFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Settings::Clear();
        GameSettings::Register();
        RewardedAdsController::ClearSources();
        AppOpenAdManager::isInterstialAdPresent = false;
        AppOpenAdManager::isShowingAd = false;
    }
    void TearDown() override {
        game.reset();  // the services (and the network) go with the engine
        network = nullptr;
        engine::Settings::Clear();
        GameFixture::TearDown();
    }

    // Puts unit-list settings in force through a settings file, as the game reads them.
    void Settings(const std::string& json) {
        const auto file = temp.path() / "settings.json";
        std::ofstream(file, std::ios::trunc) << json;
        ASSERT_TRUE(engine::Settings::Load(file, true));
    }
    // Starts the network with the per-unit behaviour of `json` (ad-network.json's shape).
    void Network(const std::string& json = "{}") {
        std::string why;
        auto units = engine::AdUnitSettings::Parse(json, why);
        ASSERT_TRUE(units) << why;
        network =
            game->AddService(std::make_unique<engine::AdNetwork>(*game, engine::AdNetwork::Options{*units}));
    }
    // The splash's services, ad services among them.
    void Services() { content::CreatePersistentServices(); }

    AdsMediatorManagerWex& Manager() { return *AdsMediatorManagerWex::instance; }

    // Placements of the ad events of one type and action since `from` (an event count).
    static std::vector<std::string> AdEvents(engine::AdType type, engine::AdAction action, size_t from = 0) {
        std::vector<std::string> out;
        auto events = engine::Analytics::Events();
        for (size_t i = from; i < events.size(); ++i)
            if (events[i].kind == "ad" && events[i].type == static_cast<int>(type) &&
                events[i].action == static_cast<int>(action))
                out.push_back(events[i].placement);
        return out;
    }
    static size_t EventCount() { return engine::Analytics::Events().size(); }
    // Debug lines containing `text`.
    static int Lines(const std::string& text) {
        int n = 0;
        for (const auto& l : engine::Debug::Captured()) n += l.text.find(text) != std::string::npos;
        return n;
    }
    std::vector<std::string> VisibleBanners() const {
        std::vector<std::string> out;
        for (const auto& b : network->visibleBanners()) out.push_back(b.unitId);
        return out;
    }
    // Frames until the full-screen ad just asked for has closed (headless, it
    // closes itself); it comes on screen at the next frame.
    bool RunUntilClosed(double seconds = 30) {
        Frames(2);
        if (!network->fullScreenShowing()) return false;
        return RunUntil([this] { return !network->fullScreenShowing() && !game->applicationPaused(); },
                        seconds);
    }

    testkit::TempFolder temp{"taxi-ads-test"};
    engine::AdNetwork* network = nullptr;
};
