#pragma once
// The pages of the menu scene. The main menu builder (MenuScenes.cpp) makes the
// canvas, the header and the main page, then asks each builder below for its
// page: a full-screen child of the canvas, returned hidden, that the main menu
// controller shows and hides. A page reaches the rest of the menu only through
// the hooks, so the pages do not depend on one another.
//
// Object names the way into a ride is tapped by (the autoplay and the
// end-to-end script find buttons by these names):
//   "AcceptPolicyButton"  the privacy gate of a new profile
//   "PlayButton"          main page: to the mode page
//   "FreeModeButton", "CareerModeButton", "LevelModeButton"
//                         mode page: store the mode and open the garage
//                         (taxi levels open the career level list first)
//   "CareerLevelButton" + n   career level list: play level n
//   "ContinueButton"      garage: drive the shown vehicle (it must be owned or
//                         on trial): opens the environment choice
//   "DayButton", "NightButton"  environment choice: pick the city
//   "DriveButton"         environment choice: open the chosen city
#include <functional>

namespace engine {
class GameObject;
}

namespace content {

struct MenuPageHooks {
    std::function<void()> backToMain;      // show the main page again
    std::function<void()> refreshHeader;   // re-read coins and experience into the header badges
    std::function<void()> openVideoStore;  // a purchase lacked coins: offer the video store
    std::function<void()> openModePage;    // the garage's Back
    std::function<void()> openGarage;      // a mode or level was chosen
};

// The garage with its 3-D showroom (the showroom objects live in the menu scene
// and draw only while the page shows).
engine::GameObject* BuildGaragePage(engine::GameObject* canvas, const MenuPageHooks& hooks);

// The coin store of video offers and the video store of six tiers.
engine::GameObject* BuildStorePage(engine::GameObject* canvas, const MenuPageHooks& hooks);
engine::GameObject* BuildVideoStorePage(engine::GameObject* canvas, const MenuPageHooks& hooks);

// Achievements and the daily prizes.
engine::GameObject* BuildAchievementsPage(engine::GameObject* canvas, const MenuPageHooks& hooks);
engine::GameObject* BuildDailyRewardsPage(engine::GameObject* canvas, const MenuPageHooks& hooks);

// The stunt and parking level lists (with their mode choice) and the career level list.
engine::GameObject* BuildLevelListPage(engine::GameObject* canvas, const MenuPageHooks& hooks);
engine::GameObject* BuildCareerLevelPage(engine::GameObject* canvas, const MenuPageHooks& hooks);

}  // namespace content
