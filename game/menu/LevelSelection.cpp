/*
 * Opens the level buttons the profile allows, animates them and starts the chosen level. Each time
 * the list is enabled, CheckUnlockLevels sets the locks from the stored index, starts PopIn and
 * updates two achievements. SelectLevel stores the choice in the profile and then loads the scene.
 */
#include "game/menu/LevelSelection.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/data/ProfileKeys.h"
#include "game/menu/SoundManager.h"

namespace {

constexpr float kPopInStep = 0.01f;  // seconds between two scales of the pop-in

void PlayClick() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayEffect("buttonClickClip");
}

}  // namespace

void LevelSelection::OnEnable() { CheckUnlockLevels(); }

void LevelSelection::CheckUnlockLevels() {
    const int open = ProfileKeys::LevelsUnlocked.Get();
    for (size_t b = 0; b < levelButtons.size(); ++b) {
        engine::GameObject* go = levelButtons[b].get();
        if (!go) continue;
        // The stored value is the highest open index, not a count: 0 opens the first button and 3
        // opens four. The signed cast keeps a negative value from turning into a huge unsigned
        // one, so -1 opens none.
        const bool unlocked = static_cast<long long>(b) <= open;
        if (auto* button = go->GetComponent<engine::Button>()) button->interactable = unlocked;
        if (go->transform()->childCount() > 0)
            go->transform()->GetChild(0)->gameObject()->SetActive(!unlocked);
    }
    StartRoutine(PopIn());
    // The claimed flag is checked so that an achievement already collected isn't offered again.
    if (open >= 4 && ProfileKeys::AchievementClaimed.Get(4) == 0) ProfileKeys::AchievementAvailable.Set(4, 1);
    if (open > 13 && ProfileKeys::AchievementClaimed.Get(6) == 0) ProfileKeys::AchievementAvailable.Set(6, 1);
}

const std::vector<float>& LevelSelection::PopInScales() {
    static const std::vector<float> scales = [] {
        std::vector<float> s;
        // Gives 0.0 to 1.1 in tenths; with the six settling values that makes 18 steps, about 0.18
        // s in all.
        for (int i = 0; i < 12; ++i) s.push_back(0.1f * static_cast<float>(i));
        for (float v : {1.2f, 1.1f, 1.0f, 0.9f, 0.8f, 0.9f}) s.push_back(v);
        return s;
    }();
    return scales;
}

engine::Routine LevelSelection::PopIn() {
    for (float s : PopInScales()) {
        // Waits before each scale, so the buttons keep their previous scale until the first step.
        co_await engine::WaitForSeconds{kPopInStep};
        for (const engine::Ref<engine::GameObject>& go : levelButtons)
            if (go) go->transform()->SetLocalScale({s, s, s});
    }
}

void LevelSelection::SelectLevel(int i) {
    engine::SetActiveIfAlive(loadingPanel, true);
    // Stored before the load is requested, so the choice is in the profile by the time the scene
    // starts.
    ProfileKeys::CurrentLevel.Set(i);
    engine::Engine::Current().scenes().LoadSceneAsync("game");
    PlayClick();
}

void LevelSelection::Back() {
    engine::SetActiveIfAlive(vehicleSelectionPanel, true);
    gameObject()->SetActive(false);
    PlayClick();
}
