/*
 * Runs the mode page: which modes are bought, which numbered levels are open, and the way into the
 * gameplay scene. Lock states are read from the profile whenever a page is prepared, so each
 * purchase or return calls Init_Modes to redraw them. Opening a list first sets its level buttons
 * and then swaps the panels. A level choice travels to the gameplay through the profile, written
 * before the load.
 */
#include "game/menu/LevelSelectionHandler.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/sdk/LoadingScreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/data/DatabaseManager.h"
#include "game/data/ProfileKeys.h"
#include "game/menu/MainMenuScript.h"

namespace {

// Buttons of the children of `row`, in order; `open` of them interactable. A
// button's "Locked" child, where it has one, shows on the others.
void OpenFirst(engine::GameObject* row, int open) {
    // Null when the scene has set no row, in which case there is nothing to open.
    if (!row) return;
    engine::Transform* t = row->transform();
    for (int k = 0; k < t->childCount(); ++k) {
        engine::GameObject* level = t->GetChild(k)->gameObject();
        // Here the stored value is a count: 3 opens children 0, 1 and 2, and 0 opens none.
        // Widening before the subtraction keeps the lowest int from overflowing.
        const bool isOpen = k <= static_cast<long long>(open) - 1;
        if (auto* b = level->GetComponent<engine::Button>()) b->interactable = isOpen;
        if (engine::Transform* locked = level->transform()->Find("Locked"))
            locked->gameObject()->SetActive(!isOpen);
    }
}

// Any nonzero value counts as bought. The unlock button and the mode button are set opposite to
// each other, so a mode offers either buying or playing.
void ShowMode(const ProfileKey<int>& key, engine::Button* mode, engine::GameObject* unlock) {
    const bool bought = key.Get() != 0;
    if (unlock) unlock->SetActive(!bought);
    if (mode) mode->interactable = bought;
}

void LoadGamePlay(const char* line) {
    engine::LoadingScreen::LoadScene("_GamePlay", "LoadScreen");
    engine::Debug::Log(line);
}

}  // namespace

void LevelSelectionHandler::OnEnable() {
    // Every enable starts from the mode page, even if a list was open when the page was last
    // hidden.
    engine::SetActiveIfAlive(modeSelectionPannel, true);
    engine::SetActiveIfAlive(missionSelectionPannel, false);
    engine::SetActiveIfAlive(drivingTestPannel, false);
    Init_Modes();
}

void LevelSelectionHandler::Init_Modes() {
    ShowMode(ProfileKeys::UnlockedMissionMode, missionMode.get(), missionUnlockButton.get());
    ShowMode(ProfileKeys::UnlockedCareerMode, careerMode.get(), careerUnlockButton.get());
    ShowMode(ProfileKeys::UnlockedDrivingTestMode, drivingTestMode.get(), drivingTestUnlockButton.get());
}

void LevelSelectionHandler::Buy(const char* key, int price) {
    // Coins equal to the price are enough. When they fall short, nothing is charged or unlocked,
    // and the store opens if the main menu exists.
    if (ProfileKeys::Coins.Get() < price) {
        engine::Debug::Log("Sorry Insufficient Coins");
        if (MainMenuScript* menu = MainMenuScript::instance.get()) menu->WatchVideoStore();
        return;
    }
    // The charge goes through the database manager when there is one; otherwise the profile's
    // coins are lowered directly. Exactly one branch may run, or the price would be taken twice.
    if (DatabaseManager* db = DatabaseManager::instance.get())
        db->SubtractCoins(price);
    else
        ProfileKeys::Coins.Set(ProfileKeys::Coins.Get() - price);
    // Takes the key by name, so the one function serves all three modes.
    ProfileKey<int>::Write(key, 1);
    // The header's coins and the mode buttons are redrawn after both the charge and the unlock are
    // made.
    if (MainMenuScript* menu = MainMenuScript::instance.get()) menu->InitializeCoins();
    Init_Modes();
}

void LevelSelectionHandler::UnlockMissionMode() {
    Buy(ProfileKeys::UnlockedMissionMode.name, kMissionModePrice);
}
void LevelSelectionHandler::UnlockCareerMode() {
    Buy(ProfileKeys::UnlockedCareerMode.name, kCareerModePrice);
}
void LevelSelectionHandler::UnlockDrivingtestMode() {
    Buy(ProfileKeys::UnlockedDrivingTestMode.name, kDrivingTestModePrice);
}

void LevelSelectionHandler::FreeModeClicked() { LoadGamePlay("FreeModeScene Load"); }
void LevelSelectionHandler::CareerModeClicked() { LoadGamePlay("CareerModeScene Load"); }

void LevelSelectionHandler::ShowList(engine::GameObject* list) {
    MainMenuScript* menu = MainMenuScript::instance.get();
    // Off before the panels change and on after them, so the header ends up active whatever its
    // state was before.
    if (menu) engine::SetActiveIfAlive(menu->headerPannel, false);
    engine::SetActiveIfAlive(modeSelectionPannel, false);
    if (list) list->SetActive(true);
    if (menu) engine::SetActiveIfAlive(menu->headerPannel, true);
}

void LevelSelectionHandler::MissionModeClicked() {
    // The locks are set while the list is still hidden, so it appears with its current state.
    Init_MissionLevels();
    ShowList(missionSelectionPannel.get());
}

void LevelSelectionHandler::DrivingLicenseModeClicked() {
    Init_DrivingTestLevels();
    ShowList(drivingTestPannel.get());
}

void LevelSelectionHandler::BackToModes() {
    engine::SetActiveIfAlive(missionSelectionPannel, false);
    engine::SetActiveIfAlive(drivingTestPannel, false);
    engine::SetActiveIfAlive(modeSelectionPannel, true);
    // Reads the unlock flags again before the mode buttons are used.
    Init_Modes();
}

void LevelSelectionHandler::Init_MissionLevels() {
    OpenFirst(missionPannel ? missionPannel->gameObject() : nullptr, ProfileKeys::UnlockedMission.Get());
}

void LevelSelectionHandler::Init_DrivingTestLevels() {
    OpenFirst(drivingTestButtons.get(), ProfileKeys::UnlockedDrivingTest.Get());
}

void LevelSelectionHandler::MissionsPlayLevel(int level) {
    ProfileKeys::SelectedMission.Set(level);
    LoadGamePlay("Mission Mode Load");
}

void LevelSelectionHandler::DrivingTestPlayLevel(int level) {
    ProfileKeys::SelectedDrivingTest.Set(level);
    LoadGamePlay("Driving Test Mode Load");
}

void LevelSelectionHandler::MissionMoveRight() { StartRoutine(MoveMissions(0, kMissionScrollStep)); }
// Starts from the far end with a negative step, the mirror image of the move to the right.
void LevelSelectionHandler::MissionMoveLeft() {
    StartRoutine(MoveMissions(kMissionScroll, -kMissionScrollStep));
}

engine::Routine LevelSelectionHandler::MoveMissions(int from, int step) {
    // Moving right writes x = 0, -50, and so on to -850; moving left runs from -850 back to 0.
    // Either way that is 18 positions, 0.1 s apart, about 1.8 s in all.
    for (int i = from;; i += step) {
        co_await engine::WaitForSeconds{0.1f};
        if (missionPannel) missionPannel->anchoredPosition = {static_cast<float>(-i), 0};
        // Tests the next position before stepping, so the row stops exactly on 850 or 0 and never
        // passes either end.
        if (i + step > kMissionScroll || i + step < 0) break;
    }
    // The sign of the step tells which end was reached. The arrow pointing further that way is
    // disabled and the other enabled, which happens only once the row has stopped.
    const bool atEnd = step > 0;
    if (missionRightButton) missionRightButton->interactable = !atEnd;
    if (missionLeftBtn) missionLeftBtn->interactable = atEnd;
}
