#pragma once
// The left and right slide of the coin store's row of offers. Built with the
// store page; before its first frame it joins `MoveLeft` to `left` and
// `MoveRight` to `right`. Each press runs its own routine that steps the row's
// horizontal position every 0.1 s (game time), so two quick presses run two
// slides at once; at the end of a slide the button just used is greyed and
// the other one enabled.
#include "engine/core/Component.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

class StoreHandler : public engine::Component {
public:
    static constexpr float kStepSeconds = 0.1f;
    static constexpr int kStep = 200;     // canvas units per step
    static constexpr int kTravel = 1500;  // canvas units the routines count to
    // Where a slide to the right stops: the last whole step within the count (1400).
    static constexpr int kRightStop = kTravel / kStep * kStep;

    engine::Ref<engine::Button> left, right;
    engine::Ref<engine::RectTransform> storePannel;  // the sliding row

    void Start() override;

    // To the later offers: the row at 0, -200, ... -1400.
    void MoveRight();
    // Back to the first offers: the row at -1500, -1300, ... -100.
    void MoveLeft();

private:
    engine::Routine SlideRight();
    engine::Routine SlideLeft();
    void Place(int i);
    void EndAt(bool atRight);
};
