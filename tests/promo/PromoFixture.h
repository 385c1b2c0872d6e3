#pragma once
// A fresh engine with the web client, a data folder of its own, a loopback
// server for descriptors and icons, opened addresses recorded instead of
// opened, and debug lines and analytics captured. Each "run" of the game is
// an engine of its own over the same data folder (NewRun), so the per-run
// download flags start clear as they do when the app starts.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/Web.h"
#include "engine/sdk/Analytics.h"
#include "game/promo/GameLink2Handler.h"
#include "game/promo/GameLink3Handler.h"
#include "game/promo/GameLink4Handler.h"
#include "game/promo/GameLink5Handler.h"
#include "game/promo/IconLinkHandler.h"
#include "game/promo/NativeAdsHandler.h"
#include "game/promo/SelfCrossPromotionHandler.h"
#include "tests/io/PngTestFile.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

inline std::vector<std::string>& OpenedUrls() {
    static std::vector<std::string> urls;
    return urls;
}

class PromoFixture : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 60.0;

    void SetUp() override {
        engine::Debug::SetQuiet(true);
        engine::Debug::ClearCaptured();
        engine::Analytics::Reset();
        engine::Application::SetPersistentDataPath(data.path().string());
        OpenedUrls().clear();
        engine::Application::SetUrlOpener([](const std::string& url) {
            OpenedUrls().push_back(url);
            return true;
        });
        NewRun();
    }
    void TearDown() override {
        game.reset();
        engine::Application::SetUrlOpener(nullptr);
        engine::Debug::SetQuiet(false);
    }

    // The app started again: a new engine, every class's download flag clear.
    void NewRun() {
        game.reset();
        NativeAdsHandler::_updatesChecked = GameLink2Handler::_updatesChecked = false;
        GameLink3Handler::_updatesChecked = GameLink4Handler::_updatesChecked = false;
        GameLink5Handler::_updatesChecked = IconLinkHandler::_updatesChecked = false;
        SelfCrossPromotionHandler::_updatesChecked = false;
        game = std::make_unique<engine::Engine>();
        game->AddService(std::make_unique<engine::Web>(*game));
    }

    // Frames, with the wall clock moving, until `done` or 20 s (a broken build must not hang).
    template <class F>
    bool RunUntil(F done, double seconds = 20) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            game->Frame(kDt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Frames until no transfer is left, then a few more for the results to land.
    bool Settle() {
        auto* web = game->GetService<engine::Web>();
        bool ok = RunUntil([&] { return web->pending() == 0; });
        for (int i = 0; i < 5 && ok; ++i) {
            game->Frame(kDt);
            ok = RunUntil([&] { return web->pending() == 0; });
        }
        return ok;
    }

    // A small PNG whose pixels all hold `shade`: each icon its own bytes.
    static std::string Icon(int shade) {
        return pngtest::Encode({.width = 2, .height = 2, .rows = std::string(16, static_cast<char>(shade))});
    }
    // A descriptor of `version` listing apps named by `ids`, with icons served at /icon/<id>.png.
    std::string Descriptor(int version, const std::vector<std::string>& ids) {
        std::string list;
        for (const auto& id : ids) {
            if (!list.empty()) list += ",";
            list += R"({"AppTitle":"Title )" + id + R"(","IconUrl":")" + server.Url("/icon/" + id + ".png") +
                    R"(","Id":")" + id + R"("})";
            server.Serve("/icon/" + id + ".png", {.body = Icon(static_cast<int>(id.size() * 7 + id.back()))});
        }
        return R"({"Version":)" + std::to_string(version) + R"(,"AppsList-Android":[)" + list + "]}";
    }

    static std::string ReadFile(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static int Lines(const std::string& text) {
        int n = 0;
        for (const auto& l : engine::Debug::Captured()) n += l.text == text;
        return n;
    }

    testkit::TempFolder data{"taxi-promo-test"};
    testkit::LoopbackHttpServer server;
    std::unique_ptr<engine::Engine> game;
};
