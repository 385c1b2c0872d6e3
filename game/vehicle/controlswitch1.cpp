/*
 * Keeps i, the image and the stored choice in step when switched, and shows either the two buttons
 * or the wheel.
 */
#include "game/vehicle/controlswitch1.h"

#include "engine/ui/Image.h"
#include "game/data/ProfileKeys.h"

void controlswitch1::OnEnable() {
    // Any stored value other than 1 counts as buttons.
    i = ProfileKeys::CarControl.Get() == 1 ? 1 : 0;
    ShowImage(i);
}

// index must be 0 or 1, as the array access is unchecked.
void controlswitch1::ShowImage(int index) {
    if (engine::Image* img = controls.get()) img->sprite = changeimage[static_cast<size_t>(index)];
}

void controlswitch1::ShowButtons(bool buttons) {
    if (controlbtn[0]) controlbtn[0]->SetActive(buttons);
    if (controlbtn[1]) controlbtn[1]->SetActive(buttons);
    if (controlbtn[2]) controlbtn[2]->SetActive(!buttons);
}

void controlswitch1::Switch() {
    if (i == 0) {
        ShowImage(1);
        ShowButtons(false);
        i = 1;
        ProfileKeys::CarControl.Set(1);
    } else if (i == 1) {
        ShowImage(0);
        ShowButtons(true);
        i = 0;
        ProfileKeys::CarControl.Set(0);
    }
}

// Leaves i and the image alone; controlswitch calls this while its i holds the sound state.
void controlswitch1::LeftRight() {
    ProfileKeys::CarControl.Set(0);
    ShowButtons(true);
}

void controlswitch1::Streeing() {
    ProfileKeys::CarControl.Set(1);
    ShowButtons(false);
}
