#pragma once
// The garage showroom's light: each time its object is enabled, the scene-wide
// look (ambient light, sky, fog) becomes the showroom's, lit by the showroom's
// own sun. Nothing is put back when it is disabled: every 3-D scene applies its
// own look when it is built, which may be before the menu is unloaded. Sits on
// the showroom root, which the garage shows and hides with its page.
#include "engine/core/Component.h"
#include "engine/render/RenderSettings.h"

namespace engine {
class Light;
}

class ShowroomLook : public engine::Component {
public:
    engine::RenderLook look;
    engine::Ref<engine::Light> sun;

    void OnEnable() override;
};
