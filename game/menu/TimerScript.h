#pragma once
// The level countdown shown in the HUD. It counts down by the frame time while
// running, shows minutes " : " seconds, and fails the taxi run once when the
// time is up. Sits on the taxi gameplay controller's object.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

class TimerScript : public engine::Component {
public:
    float timeVal = 15.0f;  // seconds left
    bool stop = true;
    bool once = false;                   // the expiry has been handled
    engine::Ref<engine::Text> timeText;  // its parent object is the timer display
    int minutes = 0;
    int seconds = 0;

    void Update() override;
    void StartTimer(float time);
    void StartTimer();
    void StopTimer(int showTimer);
    // "m : ss"; negative times show as 0.
    std::string ToMinuteSeconds(float time);

private:
    void ShowDisplay(bool on);
};
