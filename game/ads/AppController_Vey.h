#pragma once
// Static helpers for laying interface pieces out against the 1280x720
// reference resolution, and for switching groups of objects (or their
// colliders) on and off together. No state; nothing creates it. The size
// helpers compute in single precision in the order written, so results match
// the layout they were tuned on to the last bit.
#include <vector>

#include "engine/core/GameObject.h"

class AppController_Vey {
public:
    static constexpr float kReferenceWidth = 1280.0f, kReferenceHeight = 720.0f;

    // A reference-resolution size in screen pixels.
    static float getMWidth(float pWidth);
    static float getMHeight(float pHeight);
    // A screen-pixel size in reference-resolution units; 0 while the screen
    // has no size (a headless run before its first frame).
    static float getRWidth(float pWidth);
    static float getRHeight(float pHeight);

    // Sets every object active (true) or inactive; destroyed ones are skipped.
    static void ButtonsOff(const std::vector<engine::Ref<engine::GameObject>>& objects, bool trueOrFalse);
    // Enables or disables the collider of every object; objects without one are skipped.
    static void CollidersOff(const std::vector<engine::Ref<engine::GameObject>>& objects, bool trueOrFalse);
};
