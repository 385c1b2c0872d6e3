/*
 * Gathers frame times and writes them out as averages each time game time passes a whole second.
 * AfterFrame adds to the sums and decides when a line is due; Write samples the clocks, scenes and
 * probes, then resets the sums for the next line.
 */
#include "app/Telemetry.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/data/ProfileKeys.h"

Telemetry::Telemetry(const std::string& path, TelemetryProbe probe)
    : out_(path, std::ios::trunc), probe_(std::move(probe)) {}

void Telemetry::AfterFrame(double frameMs) {
    frameMsSum_ += frameMs;
    ++frames_;
    // The tolerance lets a clock at 0.9999999999 count as 1. The loop catches up after a jump:
    // going from 0.9 to 3.2 writes three lines, all with t = 3.2, and the last two have zero
    // averages because the first reset the frame count.
    while (engine::Time::time() + 1e-9 >= nextAt_) {
        Write();
        nextAt_ += 1.0;
    }
}

void Telemetry::Write() {
    nlohmann::json j;
    j["t"] = engine::Time::time();
    nlohmann::json scenes = nlohmann::json::array();
    for (engine::Scene* s : engine::Engine::Current().scenes().LoadedScenes()) scenes.push_back(s->name());
    j["scenes"] = scenes;
    j["time_scale"] = engine::Time::timeScale();
    j["frame_ms"] = frames_ ? frameMsSum_ / frames_ : 0.0;
    // Each subsystem's share of those frames, in ms per frame (phases outside the frame left out).
    const std::array<double, engine::FramePhases::kCount> phases = engine::FramePhases::Totals();
    nlohmann::json phaseMs = nlohmann::json::object();
    for (int i = 0; i < engine::FramePhases::kCount; ++i) {
        const auto p = static_cast<engine::Phase>(i);
        if (p == engine::Phase::Outside) continue;
        // The totals only accumulate, so the share since the last line is a difference: 0.12 s
        // over 60 frames gives 2 ms per frame.
        const double seconds = phases[static_cast<size_t>(i)] - phasesAtLastWrite_[static_cast<size_t>(i)];
        phaseMs[engine::FramePhases::Name(p)] = frames_ ? seconds * 1000.0 / frames_ : 0.0;
    }
    phasesAtLastWrite_ = phases;
    j["phase_ms"] = phaseMs;
    float x, y, z, speed;
    // The four floats are read only if the probe returns true; an unset probe or a false result
    // writes null.
    if (probe_.player && probe_.player(x, y, z, speed))
        j["player"] = {{"x", x}, {"y", y}, {"z", z}, {"speed", speed}};
    else
        j["player"] = nullptr;
    j["traffic"] = probe_.traffic ? probe_.traffic() : 0;
    j["pedestrians"] = probe_.pedestrians ? probe_.pedestrians() : 0;
    j["rain"] = probe_.rain ? probe_.rain() : 0;
    j["coins"] = ProfileKeys::Coins.Get();
    out_ << j.dump() << '\n';
    out_.flush();
    frameMsSum_ = 0;
    frames_ = 0;
}
