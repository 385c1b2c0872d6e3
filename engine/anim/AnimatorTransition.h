#pragma once
// A state change an Animator takes by itself, declared in code by whoever sets
// up the animator (AnimatorControllers, game code). Checked once per frame,
// before the clock advances, while no blend is running; the first declared
// transition whose conditions hold wins.
#include <string>
#include <vector>

namespace engine {

struct AnimatorTransition {
    struct Condition {
        std::string parameter;  // a bool parameter; declared (false) if new
        bool value = true;      // the condition holds while the parameter equals this
    };
    std::string from;                   // source state; empty = any state other than `to`
    std::string to;                     // target state, restarted from its beginning
    std::vector<Condition> conditions;  // all must hold
    float blendSeconds = 0.25f;         // cross-fade length in seconds (scaled by Animator::speed); 0 = cut
    float exitTime = -1.0f;  // wait until the source's normalised time reaches this; negative = no wait
};

}  // namespace engine
