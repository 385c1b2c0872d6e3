#pragma once
// Draws the mode page's canvas over the menu camera while the page shows and
// as a plain overlay otherwise. Built by the menu scene builder on the mode page.
#include "engine/core/Component.h"

namespace engine {
class Canvas;
}

class ModeSelectionScript : public engine::Component {
public:
    engine::Ref<engine::Canvas> _canvas;

    void OnEnable() override;
    void OnDisable() override;
};
