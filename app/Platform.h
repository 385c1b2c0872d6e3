#pragma once
// Wiring of the platform services (window, renderer, input, audio, physics)
// and of the drivers (script, autopilot) into a run of the game.
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Telemetry.h"

namespace engine {
class Engine;
}

namespace platform {

bool WindowSupported();
void AddPlatformServices(engine::Engine& engine, bool windowed, const Options& options);
// Starts the input script and the autopilot the options ask for; false (after a
// message) when a script file is bad.
bool StartDriver(engine::Engine& engine, const Options& options);
bool SaveScreenshot(const std::string& path);
// Rides the autopilot of this process has finished so far.
int AutoplayRides();
TelemetryProbe MakeTelemetryProbe();
std::vector<std::string> BenchNames();
bool RunBench(const std::string& name);

}  // namespace platform
