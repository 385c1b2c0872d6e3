/*
 * Runs one clock and charges it to one phase at a time. A Scope remembers the phase it interrupts,
 * switches to its own and switches back when destroyed, so nesting needs no separate stack. With
 * Engine open from 0 to 6 ms and Physics inside it from 2 to 5 ms, each gets 3 ms.
 */
#include "engine/core/FramePhases.h"

#include <chrono>

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

struct State {
    std::array<std::int64_t, FramePhases::kCount> nanoseconds{};
    Phase current = Phase::Outside;
    Clock::time_point since = Clock::now();
};

State& S() {
    // Built on the first call, so counting begins there, in Outside.
    static State s;
    return s;
}

// Charges the time since the last switch to the phase in force, and enters `next`.
void SwitchTo(State& s, Phase next) {
    // One reading both ends the old span and starts the new one, so no time falls between them.
    const Clock::time_point now = Clock::now();
    s.nanoseconds[static_cast<int>(s.current)] +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(now - s.since).count();
    s.current = next;
    s.since = now;
}

}  // namespace

std::array<double, FramePhases::kCount> FramePhases::Totals() {
    State& s = S();
    SwitchTo(s, s.current);  // brings the phase in force up to now
    std::array<double, kCount> out{};
    for (int i = 0; i < kCount; ++i)
        out[static_cast<size_t>(i)] = s.nanoseconds[static_cast<size_t>(i)] * 1e-9;
    return out;
}

const char* FramePhases::Name(Phase p) {
    switch (p) {
        case Phase::Outside:
            return "outside";
        case Phase::Engine:
            return "engine";
        case Phase::Input:
            return "input";
        case Phase::Gameplay:
            return "gameplay";
        case Phase::Physics:
            return "physics";
        case Phase::Navigation:
            return "navigation";
        case Phase::Traffic:
            return "traffic";
        case Phase::Animation:
            return "animation";
        case Phase::Interface:
            return "interface";
        case Phase::Render:
            return "render";
        case Phase::Audio:
            return "audio";
        case Phase::Count:
            break;
    }
    return "?";
}

FramePhases::Scope::Scope(Phase phase) {
    State& s = S();
    outer_ = s.current;
    SwitchTo(s, phase);
}

// Scopes must close in reverse order of opening, or a phase already left would be restored.
FramePhases::Scope::~Scope() { SwitchTo(S(), outer_); }

}  // namespace engine
