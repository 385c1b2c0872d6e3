#pragma once
// The newcomer's hints of the taxi gameplay: four one-line prompts that walk a
// first ride through (find the customer, stop in the bay, follow the arrow,
// drop off in the bay). Created by the HUD builder on its hint card and run
// every frame; each hint shows once per profile, its flag stored in the profile
// the moment it shows, and stays up until the ride moves on or `showSeconds` pass.
#include <array>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

class RideHints : public engine::Component {
public:
    enum class Hint { None = -1, DriveToCustomer, StopInBay, FollowArrow, DropOff };
    struct Entry {
        const char* key;   // profile flag, 1 once the hint has shown
        const char* text;  // the line on the card
    };
    static const std::array<Entry, 4> kHints;  // by Hint

    engine::Ref<engine::GameObject> card;  // hidden between hints
    engine::Ref<engine::Text> label;
    float showSeconds = 7.0f;       // game seconds a hint stays up at most
    float bayDistance = 35.0f;      // metres from a waiting customer at which its bay is in view
    float dropOffDistance = 70.0f;  // metres from the destination at which its bay matters

    void Start() override;
    void Update() override;
    // The hint the ride's situation calls for now, whether or not it has been shown.
    Hint Wanted() const;

private:
    void Show(Hint hint);
    void Hide();
    Hint showing_ = Hint::None;
    float shownFor_ = 0;
};
