#pragma once
// Highlights one of three children at a time, moving to the next every 7 s.
#include "engine/core/Component.h"

class ShowRandomButton : public engine::Component {
public:
    int startValue = 0;  // index of the child shown

    void Start() override;
    engine::Routine Cycle();

private:
    void ShowOnly(int index);
};
