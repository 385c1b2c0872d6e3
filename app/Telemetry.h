#pragma once
// Writes one JSON object per second of game time: clocks, open scenes, the
// vehicle in play, live traffic counts, the live rain streaks, the coin
// balance and the frame's milliseconds by subsystem.
#include <array>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/FramePhases.h"

struct TelemetryProbe {
    // Position and speed of the vehicle in play, when there is one.
    std::function<bool(float& x, float& y, float& z, float& speed)> player;
    std::function<int()> traffic;
    std::function<int()> pedestrians;
    std::function<int()> rain;  // live rain particles: 0 in dry weather
};

class Telemetry {
public:
    Telemetry(const std::string& path, TelemetryProbe probe);
    bool ok() const { return out_.good(); }
    // Called after every frame with that frame's wall time in milliseconds.
    void AfterFrame(double frameMs);

private:
    void Write();
    std::ofstream out_;
    TelemetryProbe probe_;
    double nextAt_ = 1.0;
    double frameMsSum_ = 0;
    int frames_ = 0;
    std::array<double, engine::FramePhases::kCount> phasesAtLastWrite_ = engine::FramePhases::Totals();
};
