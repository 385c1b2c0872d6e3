/*
 * Reuses the two-state switch for sound: i and the image index are 0 when "Sound" is 1, and 1
 * otherwise, the reverse of the stored value.
 */
#include "game/vehicle/controlswitch.h"

#include "game/data/ProfileKeys.h"

void controlswitch::OnEnable() {
    if (ProfileKeys::Sound.Get() == 1) {
        i = 0;
        ShowImage(0);
    } else {
        i = 1;
        ShowImage(1);
    }
}

void controlswitch::Switch1() {
    if (i == 1) {
        ShowImage(0);
        ProfileKeys::Sound.Set(1);
        i = 0;
    } else if (i == 0) {
        ShowImage(1);
        ProfileKeys::Sound.Set(0);
        i = 1;
    }
}

void controlswitch::Switch() {
    if (i == 1) {
        ShowImage(0);
        i = 0;
    } else if (i == 0) {
        ShowImage(1);
        i = 1;
    }
}

// Hides the non-virtual base method, which stores the choice and swaps the controls; this adds the
// check marks.
void controlswitch::LeftRight() {
    controlswitch1::LeftRight();
    if (tick[0]) tick[0]->SetActive(false);
    if (tick[1]) tick[1]->SetActive(true);
}

void controlswitch::Streeing() {
    controlswitch1::Streeing();
    if (tick[1]) tick[1]->SetActive(false);
    if (tick[0]) tick[0]->SetActive(true);
}
