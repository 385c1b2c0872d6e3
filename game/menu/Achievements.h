#pragma once
// One entry of the achievements page: its claim button, the mark shown once it
// is claimed, the mark shown while it is still to be earned, and the coins it pays. A plain record the page
// builder fills in, one per achievement, in achievement order; AchievementsManager drives it.
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

struct Achievements {
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::GameObject> claimedImage;
    engine::Ref<engine::GameObject> lockedImage;  // neither claimable nor claimed (optional)
    engine::Ref<engine::Text> progressText;       // inside lockedImage: how far it has come (optional)
    int reward = 0;                               // coins paid on claim
};
