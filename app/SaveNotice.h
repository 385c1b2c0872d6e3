#pragma once
// The on-screen notice that progress is not being saved. GameApp creates one
// at start, on its own overlay canvas that survives scene loads; every frame
// it asks the preference store whether writes reach the file, and when they
// stop (or never started) it shows a red banner below the HUD's top row for
// kShowSeconds of real time, once per outage: once saving works again it
// hides, and a later outage shows it again.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class SaveNotice : public engine::Component {
public:
    static constexpr double kShowSeconds = 10.0;
    static constexpr const char* kText = "Progress is not being saved: the profile file cannot be written";

    // Builds the canvas, banner and notice; returns the notice.
    static SaveNotice* Create();

    void Update() override;
    bool showing() const;

private:
    engine::Ref<engine::GameObject> banner_;
    bool outage_ = false;  // the store reported it cannot save, and it has not recovered
    double hideAt_ = 0.0;  // real time, seconds
};
