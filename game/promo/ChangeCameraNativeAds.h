#pragma once
// Lets promotion panels draw over a 3-D view: while enabled, its canvas
// renders in camera space through the interface camera, which it switches on;
// disabled, the camera goes off and the canvas returns to an overlay. Placed
// by scene builders on a panel's canvas object beside that camera.
#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

class ChangeCameraNativeAds : public engine::Component {
public:
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::Camera> UICamera;

    void OnEnable() override;
    void OnDisable() override;
};
