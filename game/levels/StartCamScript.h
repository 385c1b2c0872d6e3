#pragma once
// The level's intro camera and its count-down: "3", "2", "1", "GO" with their
// beeps, then the intro camera hands over to the follow camera, shows the HUD
// controls and the start arrows and starts the level timer. Built by the level
// scene on its intro camera object; it plays its own timeline from its first
// frame: the count sounds at 1, 2, 3 and 4 s, the labels with them, and
// HideCam at 4.5 s. While it runs the camera circles in towards the car's back.
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {
class AudioSource;
class Camera;
}  // namespace engine

class StartCamScript : public engine::Component {
public:
    static constexpr float kHideCamAt = 4.5f;  // seconds from the intro's start

    engine::Ref<engine::GameObject> Controls, FadePanel, fadepanel2;
    engine::Ref<engine::GameObject> c1, c2, c3, go;  // the count labels
    engine::Ref<engine::GameObject> StartArrows;     // direction arrows shown at the start
    engine::Ref<engine::AudioSource> a1, a2, a3, gosound;
    engine::Ref<engine::Transform> lookAt;  // what the intro camera circles; unset: the level car
    bool playTimeline = true;  // play the count-down by itself (off: a caller drives the operations)

    void Start() override;
    void LateUpdate() override;

    engine::Routine counting();
    void play3sound();
    void play2sound();
    void play1sound();
    void playgosound();
    void c3Active();
    void c2Active();
    void c1Active();
    void goActive();
    void hideAllCounts();
    void ActiveFadePanel();
    void HideFadePanel();
    void ActiveFadePanel2();
    void HideFadePanel2();
    void HideCam();

private:
    void EndIntro();
    float introTime_ = 0;  // scaled seconds since the intro started
};
