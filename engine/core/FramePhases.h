#pragma once
// Where the frame's time goes. The engine's frame opens a scope for each of its
// steps (input, fixed steps, hooks, animation, render, audio) and the services
// open finer ones inside (the crowd step, the traffic manager, the physics
// callbacks into components). Time is charged to the innermost open scope
// only, so the phases add up to the frame. Each switch is one steady_clock
// read; the sums run for the life of the program and readers take
// differences (the ride benchmark, telemetry). Main thread only: the frame
// runs there, and worker threads open no scopes.
#include <array>
#include <cstdint>

namespace engine {

enum class Phase : unsigned char {
    Outside,     // between frames: the driver loop, telemetry, start-up
    Engine,      // the frame's own bookkeeping: component lists, scene loads, destroys
    Input,       // input services and scripted drivers
    Gameplay,    // components' Update, FixedUpdate, LateUpdate, routines, delayed calls, callbacks
    Physics,     // the rigid-body step and contact bookkeeping
    Navigation,  // the crowd step of the navigation service
    Traffic,     // the traffic manager, traffic cars and pedestrians' control
    Animation,   // animators and the IK pass
    Interface,   // the event system: pointer and touch dispatch to the interface
    Render,      // drawing and presenting
    Audio,       // the mixer
    Count
};

class FramePhases {
public:
    static constexpr int kCount = static_cast<int>(Phase::Count);

    // Seconds charged to each phase since the program started.
    static std::array<double, kCount> Totals();
    static double Seconds(Phase p) { return Totals()[static_cast<int>(p)]; }
    static const char* Name(Phase p);

    // Charges the time from its opening to its closing to `phase`, and stops
    // the clock of the scope it is opened in meanwhile.
    class Scope {
    public:
        explicit Scope(Phase phase);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Phase outer_;
    };
};

}  // namespace engine
