/*
 * Counts a level's time down frame by frame and, at zero, tells the gameplay controller that the
 * run failed, then stops and hides the display. `stop` gates the countdown, while `once` keeps the
 * expiry from being handled again on each later frame.
 */
#include "game/menu/TimerScript.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/taxi/GamePlayScript.h"

void TimerScript::Update() {
    if (!stop) {
        timeVal -= engine::Time::deltaTime();
        if (timeText) timeText->SetText(ToMinuteSeconds(timeVal));
    }
    // The expiry test runs even while stopped: a cleared `once` fails the run again.
    if (timeVal <= 0.0f && !once) {
        if (GamePlayScript* game = GamePlayScript::_instance.get()) game->LevelFailed(FailCause::TimeUp);
        StopTimer(0);
        // Set after StopTimer, which clears `once`; in the other order the next frame would fail
        // the run again.
        once = true;
    }
}

void TimerScript::StartTimer(float time) {
    timeVal = time;
    StartTimer();
}

void TimerScript::StartTimer() {
    stop = false;
    once = false;
    ShowDisplay(true);
}

void TimerScript::StopTimer(int showTimer) {
    stop = true;
    once = false;
    if (showTimer == 0) ShowDisplay(false);
}

std::string TimerScript::ToMinuteSeconds(float time) {
    // Fractions are dropped: 75.9 becomes 75 and reads "1 : 15", while 65 reads "1 : 05".
    int s = engine::Mathf::TruncToInt(std::max(0.0f, time));
    seconds = s % 60;
    minutes = s / 60;
    return std::to_string(minutes) + (seconds < 10 ? " : 0" : " : ") + std::to_string(seconds);
}

void TimerScript::ShowDisplay(bool on) {
    if (!timeText) return;
    if (engine::Transform* parent = timeText->transform()->parent()) parent->gameObject()->SetActive(on);
}
