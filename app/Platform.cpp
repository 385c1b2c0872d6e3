#include "app/Platform.h"

#include <iostream>

#include "engine/core/Engine.h"

namespace platform {

bool WindowSupported() { return false; }

void AddPlatformServices(engine::Engine&, bool, const Options&) {}

bool StartDriver(engine::Engine&, const Options& options) {
    if (options.script) {
        std::cerr << "taxi: --script needs the input module, which this build lacks\n";
        return false;
    }
    return true;
}

bool SaveScreenshot(const std::string&) { return false; }

TelemetryProbe MakeTelemetryProbe() { return {}; }

std::vector<std::string> BenchNames() { return {}; }

bool RunBench(const std::string&) { return false; }

}  // namespace platform
