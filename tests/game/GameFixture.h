#pragma once
// A fresh engine with an in-memory profile, the game's scenes registered and
// analytics captured in memory.
#include <gtest/gtest.h>

#include <memory>

#include "content/game/GameScenes.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/io/PrefsStore.h"
#include "engine/physics/Rigidbody.h"
#include "engine/sdk/Analytics.h"
#include "game/menu/VehicleSelection.h"
#include "game/taxi/SpawnHandler.h"

class GameFixture : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 60.0;

    void SetUp() override {
        engine::Debug::SetQuiet(true);
        engine::Debug::ClearCaptured();
        store = std::make_unique<engine::PrefsStore>(std::filesystem::path{});
        engine::Prefs::Use(store.get());
        engine::Analytics::Reset();
        // The garage's environment choice is static: each test starts from the day city.
        VehicleSelection::CurrentEnvName = "CityDay";
        VehicleSelection::nightenv = false;
        game = std::make_unique<engine::Engine>();
        if (RegistersGameScenes()) content::RegisterGameScenes(game->scenes());
    }
    // Fixtures that build their own world (a test road) keep the game's scenes out.
    virtual bool RegistersGameScenes() const { return true; }
    void TearDown() override {
        game.reset();
        engine::Prefs::Use(nullptr);
        store.reset();
        engine::Debug::SetQuiet(false);
    }

    // Runs `body` for each case of a table, each on a game of its own, as if
    // each case were a test: the fixture's set-up (a derived fixture's too)
    // runs afresh before it, so nothing the test or the case before did is
    // left. A fatal failure ends the table.
    template <class Cases, class Body>
    void ForEachFresh(const Cases& cases, const Body& body) {
        for (const auto& c : cases) {
            TearDown();
            SetUp();
            body(c);
            if (HasFatalFailure()) return;
        }
    }

    void Run(double seconds) { game->RunFor(seconds, kDt); }
    void Frames(int n) { game->RunFrames(n, kDt); }

    // Runs frames until `done` holds or `seconds` of frame time pass.
    template <class F>
    bool RunUntil(F done, double seconds) {
        for (double t = 0; t < seconds; t += kDt) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // Puts the taxi in play at rest at `at`, facing `forward`.
    static void Park(const engine::Vector3& at, const engine::Vector3& forward) {
        engine::GameObject* taxi = SpawnHandler::Selected_Taxi.get();
        taxi->transform()->SetPositionAndRotation(at + engine::Vector3{0, 0.3f, 0},
                                                  engine::Quaternion::LookRotation(forward));
        if (auto* rb = SpawnHandler::_rigidbody.get()) {
            rb->SetVelocity({});
            rb->SetAngularVelocity({});
        }
    }

    std::vector<std::string> OpenScenes() {
        std::vector<std::string> out;
        for (engine::Scene* s : game->scenes().LoadedScenes()) out.push_back(s->name());
        return out;
    }

    // Progression events as "status|p1|p2" ("-" when p2 is absent).
    std::vector<std::string> Progressions() {
        std::vector<std::string> out;
        for (const auto& e : engine::Analytics::Events())
            if (e.kind == "progression")
                out.push_back(std::to_string(e.status) + "|" + e.progression01.value_or("") + "|" +
                              e.progression02.value_or("-"));
        return out;
    }

    std::unique_ptr<engine::PrefsStore> store;
    std::unique_ptr<engine::Engine> game;
};
