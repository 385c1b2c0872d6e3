#pragma once
// A two-way switch between steering buttons and the steering wheel, with its
// own stored choice "carcontrol" (0 buttons, 1 wheel).
#include <array>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

class controlswitch1 : public engine::Component {
public:
    engine::Ref<engine::Image> controls;                         // the switch's own image
    std::array<engine::Ref<engine::GameObject>, 3> controlbtn;   // left button, right button, wheel
    std::array<std::shared_ptr<engine::Sprite>, 2> changeimage;  // [0] buttons state, [1] wheel state
    int i = 0;

    void OnEnable() override;
    void Switch();
    void LeftRight();
    void Streeing();

protected:
    void ShowImage(int index);
    void ShowButtons(bool buttons);
};
