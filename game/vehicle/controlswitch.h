#pragma once
// The sound on/off toggle over "Sound" (stored as an int here) together with
// the buttons/wheel choice and its two check marks.
#include <array>

#include "game/vehicle/controlswitch1.h"

class controlswitch : public controlswitch1 {
public:
    std::array<engine::Ref<engine::GameObject>, 2> tick;  // [0] marks the wheel, [1] the buttons

    void OnEnable() override;
    void Switch();   // flips the look without storing
    void Switch1();  // flips and stores "Sound"
    void LeftRight();
    void Streeing();
};
