/*
 * Turns the level counts stored in the profile into button lists: the leading buttons are opened,
 * the first locked stunt or parking level shows its unlock badge, and scroll position and
 * highlight follow. The stored level mode picks stunt (0) or parking (1), so it must be written
 * before a list is built or a level selected. A badge press leaves its level number in
 * CurrentLevel, which the reward callbacks read later to open or start that level. The stunt and
 * parking builders throw on a bad count or missing object, and ModeSelectionUI reports it, leaving
 * the list as far as it got.
 */
#include "game/menu/LevelSelectionScript.h"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardedAdsController.h"
#include "game/analytics/Data_Vey.h"
#include "game/data/ProfileKeys.h"
#include "game/menu/SoundManager.h"

engine::Ref<LevelSelectionScript> LevelSelectionScript::instance;

namespace {

constexpr int kWarning = static_cast<int>(engine::ErrorSeverity::Warning);
constexpr int kUnlockPurpose = 16;  // rewarded video that opens a level for good
constexpr int kPlayPurpose = 17;    // rewarded video that plays a locked level once

// The object behind a list entry; a missing one is an error of the guarded step.
engine::GameObject* Live(const std::vector<engine::Ref<engine::GameObject>>& list, int index) {
    engine::GameObject* go = engine::At(list, index).get();
    if (!go) throw engine::NullReferenceException("level list entry " + std::to_string(index) + " is gone");
    return go;
}

void SetChildActive(engine::GameObject* go, int child, bool on) {
    // Checked before GetChild so that the error names the button and the child index, which the
    // callers' reports then carry.
    if (child < 0 || child >= go->transform()->childCount())
        throw engine::IndexOutOfRangeException("Transform child out of bounds (" + go->name() + ", child " +
                                               std::to_string(child) + ")");
    go->transform()->GetChild(child)->gameObject()->SetActive(on);
}

// Lets a level button take taps again.
void OpenButton(engine::GameObject* go) {
    if (auto* b = go->GetComponent<engine::Button>()) b->SetEnabled(true);
}

// Scrolls a list back to its start, then on by `offset` (normalised, kept inside the list).
void ScrollTo(const engine::Ref<engine::ScrollRect>& scroll, float offset) {
    if (!scroll) return;
    scroll->SetHorizontalNormalizedPosition(0.0f);
    scroll->SetHorizontalNormalizedPosition(engine::Mathf::Clamp01(offset));
}

// Parking buttons keep their lock cover as child 3 (stunt buttons list theirs in Locks).
void HideParkingLock(engine::GameObject* go) {
    if (go->transform()->childCount() > 3) SetChildActive(go, 3, false);
}

void PlayClick() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayEffect("buttonClickClip");
}

}  // namespace

void LevelSelectionScript::Awake() {
    // A page with stunt or parking buttons takes the instance over from any other page. A career
    // page takes it only while it is empty, so it cannot displace a page that offers videos.
    if (!instance || OffersVideos()) instance = this;
}

bool LevelSelectionScript::OffersVideos() const { return !buttons.empty() || !ParkingLevel.empty(); }

void LevelSelectionScript::OnEnable() {
    // The stunt and parking lists on screen are what a video's reward reaches
    // (the career list offers none).
    if (OffersVideos()) {
        // Claimed again on each showing, so with several such pages the one shown last receives
        // the rewards.
        instance = this;
        ShowOpenCounts();
        if (ModeSelection) {
            // Builds the stored mode's list behind the choice; OpenLevelList builds again once a
            // mode is picked.
            ModeSelectionUI();
            engine::SetActiveIfAlive(ModeSelection, true);
            engine::SetActiveIfAlive(LevelsMode, false);
        } else {
            ShowStoredList();
        }
    }
    if (!CareerLevels.empty()) SelectCareerLevels();
}

// ---------------------------------------------------------------------------
// Stunt and parking lists
// ---------------------------------------------------------------------------
void LevelSelectionScript::ShowOpenCounts() {
    // As many as each list opens: every stunt level, every parking level but the last.
    const int stunts = static_cast<int>(buttons.size()), parkings = static_cast<int>(ParkingLevel.size());
    const int stunt = std::clamp(ProfileKeys::StuntLevelsOpen.Get(), 0, stunts);
    // The inner max keeps the upper bound from falling below 0 when the list is empty, as
    // std::clamp needs ordered bounds. A stored 25 with 20 buttons shows 19 here, but 20 in the
    // stunt label.
    const int parking = std::clamp(ProfileKeys::ParkingLevel.Get(), 0, std::max(0, parkings - 1));
    if (stuntOpenText)
        stuntOpenText->SetText(std::to_string(stunt) + " of " + std::to_string(stunts) + " open");
    if (parkingOpenText)
        parkingOpenText->SetText(std::to_string(parking) + " of " + std::to_string(parkings) + " open");
}

void LevelSelectionScript::SetLevelMode(int Mode) {
    // Stored first, because ModeSelectionUI reads the mode back from the profile.
    ProfileKeys::LevelMode.Set(Mode);
    ModeSelectionUI();
}

void LevelSelectionScript::ModeSelectionUI() {
    // Modes other than 0 and 1 build nothing. A builder that throws has already changed the
    // buttons before the failing one, and those changes stay.
    const int mode = ProfileKeys::LevelMode.Get();
    if (mode == 0) {
        try {
            BuildStuntList();
        } catch (const std::exception& e) {
            Data_Vey::SendError(kWarning, "Exception At LevelSelectionScript Of Stunt Mode Mode ", e.what());
        }
    } else if (mode == 1) {
        try {
            BuildParkingList();
        } catch (const std::exception& e) {
            Data_Vey::SendError(kWarning, "Exception At LevelSelectionScript Of Parking Mode ", e.what());
        }
    }
}

void LevelSelectionScript::BuildStuntList() {
    const int count = static_cast<int>(buttons.size());
    const int open = ProfileKeys::StuntLevelsOpen.Get();
    // A stored count of none open would put the highlight before the first level.
    if (open <= 0) throw engine::IndexOutOfRangeException("T_Levels is " + std::to_string(open));
    // One number serves as two positions: with 3 of 10 open, index 3 is the fourth button, the
    // first locked one, while level 3, at index 2, is the last open one and gets the highlight.
    levelNo = open < count ? open : count - 1;
    // More open than there are buttons: the list opens every one, then the check throws.
    for (int k = 0; k < open; ++k) {
        engine::GameObject* b = Live(buttons, k);
        OpenButton(b);
        SetChildActive(b, 2, false);
        // Locks runs parallel to buttons: a missing entry ends the build here, and the later
        // levels stay as they were.
        Live(Locks, k)->SetActive(false);
    }
    // The first locked level keeps its lock and offers its unlock video. With every
    // level open there is none: the last one shows no lock over a playable level.
    if (open < count) {
        engine::GameObject* next = Live(buttons, levelNo);
        SetChildActive(next, 1, true);
        SetChildActive(next, 2, false);
        Live(Locks, levelNo)->SetActive(true);
    }
    // Steps are counted from the first level: level 1 gives 0, and level 4 with a step of 0.05
    // gives 0.15. ScrollTo cuts off anything past the end.
    ScrollTo(scrollRect, xvalue * static_cast<float>(levelNo - 1));
    MoveGlowUnder(Live(buttons, levelNo - 1));
}

void LevelSelectionScript::BuildParkingList() {
    const int count = static_cast<int>(ParkingLevel.size());
    int open = ProfileKeys::ParkingLevel.Get();
    engine::Debug::Log("Total Parking Level " + std::to_string(open));
    if (open <= 0) throw engine::IndexOutOfRangeException("ParkingLevel is " + std::to_string(open));
    // Keeps index `open` inside the list for the next button below: 12 stored with 10 buttons
    // becomes 9, so levels 1 to 9 open and the tenth still offers its unlock.
    if (open >= count) open = count - 1;
    for (int k = 0; k < open; ++k) {
        engine::GameObject* b = Live(ParkingLevel, k);
        OpenButton(b);
        SetChildActive(b, 1, false);
        SetChildActive(b, 2, false);
        HideParkingLock(b);
    }
    engine::GameObject* next = Live(ParkingLevel, open);
    SetChildActive(next, 1, true);
    SetChildActive(next, 2, false);
    ScrollTo(scrollRectParkingLevel, parkingXvalue * static_cast<float>(open - 1));
    MoveGlowUnder(Live(ParkingLevel, open - 1));
    // Sets levelNo for NextClicked. It also plays the click sound, so a rebuild of this list can
    // be heard.
    SelectLevel(open);
}

// The page has one highlight object, which its lists share. As a child of the button it scrolls
// along with it. Position and scale are relative to the parent, so they are reset after the move.
// Without a highlight object the method does nothing.
void LevelSelectionScript::MoveGlowUnder(engine::GameObject* button) {
    engine::GameObject* glow = Glow.get();
    if (!glow) return;
    glow->transform()->SetParent(button->transform(), false);
    if (auto* rt = glow->GetComponent<engine::RectTransform>()) rt->anchoredPosition = {0, 0};
    glow->transform()->SetLocalScale({1, 1, 1});
}

void LevelSelectionScript::SelectLevel(int num) {
    try {
        // Set ahead of the lookup, so the number counts as selected even in a mode without a list.
        // If the lookup throws, the highlight stays where it was and no click sounds.
        levelNo = num;
        const int mode = ProfileKeys::LevelMode.Get();
        if (mode == 0) MoveGlowUnder(Live(buttons, num - 1));
        if (mode == 1) MoveGlowUnder(Live(ParkingLevel, num - 1));
        PlayClick();
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("LevelSelectionScript SelectLevel ") + e.what());
    }
}

void LevelSelectionScript::NextClicked() {
    // Hands the selection over through the profile, so it has to be written before the load
    // starts.
    ProfileKeys::CurrentLevel.Set(levelNo);
    engine::SceneLoader::LoadLevel("StuntLevel");
}

void LevelSelectionScript::BackClicked() {
    engine::SetActiveIfAlive(loading, true);
    // The loading panel is switched on first and the scene change follows two seconds later.
    Invoke(&LevelSelectionScript::LoadPreviousScene, 2.0f);
}

void LevelSelectionScript::LoadPreviousScene() { engine::Engine::Current().scenes().LoadScene("MainMenu"); }

void LevelSelectionScript::LoadNextScene() { engine::Engine::Current().scenes().LoadScene("StuntLevel"); }

// The list is built before it is shown, so it appears with its open levels already in place.
void LevelSelectionScript::OpenLevelList(int Mode) {
    SetLevelMode(Mode);
    ShowList(Mode);
    PlayClick();
}

void LevelSelectionScript::ShowStoredList() {
    const int stored = ProfileKeys::LevelMode.Get();
    if (stored == 0 || stored == 1) {
        ModeSelectionUI();
        ShowList(stored);
        return;
    }
    // Outside input: a level mode without a list opens the first list.
    engine::Debug::Log("LevelMode " + std::to_string(stored) + " has no level list; the stunt list opens");
    // Overwrites the stored mode as well: SelectLevel and the reward callbacks read it from the
    // profile and must agree with the list on show.
    SetLevelMode(0);
    ShowList(0);
}

// Switches visibility and title only. The buttons keep their last built state, so callers build
// the list first.
void LevelSelectionScript::ShowList(int Mode) {
    engine::SetActiveIfAlive(StuntList, Mode == 0);
    engine::SetActiveIfAlive(ParkingList, Mode == 1);
    engine::SetActiveIfAlive(ModeSelection, false);
    engine::SetActiveIfAlive(LevelsMode, true);
    if (listTitle) listTitle->SetText(Mode == 1 ? "Parking Levels" : "Stunt Levels");
}

void LevelSelectionScript::BackToModeChoice() {
    engine::SetActiveIfAlive(LevelsMode, false);
    engine::SetActiveIfAlive(ModeSelection, true);
    PlayClick();
}

// ---------------------------------------------------------------------------
// Career list
// ---------------------------------------------------------------------------
void LevelSelectionScript::SelectCareerLevels() {
    const int count = static_cast<int>(CareerLevels.size());
    if (count == 0) return;
    // The stored count is outside input: the first level is always open and
    // the list has no more than its buttons.
    const int stored = ProfileKeys::UnlockedCareerLevel.Get();
    // The early return above guarantees at least one button, which keeps the bounds ordered. With
    // 15 buttons, a stored 0 becomes 1 and a stored 40 becomes 15.
    const int open = std::clamp(stored, 1, count);
    if (open != stored)
        engine::Debug::Log("CurrentUnlockedCareerLevel " + std::to_string(stored) + " shows as " +
                           std::to_string(open));
    levelNo = open;
    for (int k = 0; k < open; ++k) {
        engine::Debug::Log("Unlocked Level " + std::to_string(k));
        engine::GameObject* b = CareerLevels[static_cast<size_t>(k)].get();
        // A missing button is skipped here, whereas in the stunt and parking lists it ends the
        // build.
        if (!b) continue;
        OpenButton(b);
        // SetChildActive throws on a missing child and nothing in this method catches it, so
        // buttons without badges are passed over.
        if (b->transform()->childCount() > 2) {
            SetChildActive(b, 1, false);
            SetChildActive(b, 2, false);
        }
    }
    ScrollTo(ScrollRectCareerLevels, xvalue * static_cast<float>(open - 1));
    if (engine::GameObject* b = CareerLevels[static_cast<size_t>(open - 1)].get()) MoveGlowUnder(b);
}

void LevelSelectionScript::SelectCurrentCarrierLevel(int num) {
    // Level and time of day are both in the profile before the scene load begins.
    ProfileKeys::CurrentCareerLevel.Set(num);
    ProfileKeys::EnvironmentTime.Set("Day");
    PlayClick();
    engine::SceneLoader::LoadLevel("CityDay");
}

// ---------------------------------------------------------------------------
// Video offers
// ---------------------------------------------------------------------------
void LevelSelectionScript::ParsePressedLevel() {
    // Relies on the badge still being the selected element, so it belongs in the press handler
    // itself. A press on the badge of the button named "7" finds that button as the parent and
    // sets CurrentLevel to 7. If a step before the assignment throws, CurrentLevel keeps the 0 its
    // callers gave it.
    engine::EventSystem* events = engine::EventSystem::current();
    engine::GameObject* pressed = events ? events->currentSelectedGameObject() : nullptr;
    if (!pressed) throw engine::NullReferenceException("no interface element is selected");
    engine::Transform* parent = pressed->transform()->parent();
    if (!parent) throw engine::NullReferenceException(pressed->name() + " has no parent");
    str = parent->gameObject()->name();
    CurrentLevel = engine::ParseInt(str);
    engine::Debug::Log("Level " + str + " " + std::to_string(CurrentLevel));
}

void LevelSelectionScript::WatchVideoToUnlock() {
    // Until the name is read the request names no level: a reward then opens nothing.
    CurrentLevel = 0;
    RewardedAdsController::Request(kUnlockPurpose);
    try {
        ParsePressedLevel();
        Data_Vey::LogEvent("RewardedRequested_UnlockLevel");
    } catch (const std::exception& e) {
        Data_Vey::SendError(kWarning, "LevelSelectionScript_WatchVideotoUnlock_", e.what());
    }
}

void LevelSelectionScript::watchVideoToPlay() {
    // Drops the level of an earlier request; PlayonVideo turns away anything below 1.
    CurrentLevel = 0;
    RewardedAdsController::Request(kPlayPurpose);
    try {
        ParsePressedLevel();
        Data_Vey::LogEvent("RewardedRequested_TryLevel");
    } catch (const std::exception& e) {
        Data_Vey::SendError(kWarning, "Excaption is at WatchVideoToPlay", e.what());
    }
}

void LevelSelectionScript::UnlockonVideo() {
    try {
        engine::Debug::Log("Called on unlock");
        if (CurrentLevel >= static_cast<int>(buttons.size())) return;
        const int mode = ProfileKeys::LevelMode.Get();
        if (mode != 0 && mode != 1) return;
        // Throws before anything is changed or counted, so the stored count rises only for a
        // button that exists.
        engine::GameObject* b = Live(mode == 0 ? buttons : ParkingLevel, CurrentLevel - 1);
        SetChildActive(b, 1, false);
        SetChildActive(b, 2, false);
        if (auto* button = b->GetComponent<engine::Button>()) {
            button->interactable = true;
            button->SetEnabled(true);
        }
        if (mode == 0) {
            // A level without a lock overlay must not stop the count below from being stored,
            // hence the range test in place of Live.
            if (engine::InRange(Locks, CurrentLevel - 1))
                engine::SetActiveIfAlive(Locks[static_cast<size_t>(CurrentLevel - 1)], false);
            // Adding one fits the level just opened because the builders put the unlock badge on
            // the first locked level: with 3 open, level 4 is unlocked and the count becomes 4.
            // The saturating add keeps a count at the integer limit from overflowing.
            ProfileKeys::StuntLevelsOpen.Set(
                engine::Mathf::SaturatingAdd(ProfileKeys::StuntLevelsOpen.Get(), 1));
        } else {
            HideParkingLock(b);
            ProfileKeys::ParkingLevel.Set(engine::Mathf::SaturatingAdd(ProfileKeys::ParkingLevel.Get(), 1));
        }
        // The list follows the new count: the next locked level now offers its unlock.
        ModeSelectionUI();
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("LevelSelectionScript UnlockonVideo ") + e.what());
    }
}

void LevelSelectionScript::PlayonVideo() {
    try {
        // A request whose level name did not parse plays nothing.
        if (CurrentLevel < 1) {
            engine::Debug::Log("LevelSelectionScript PlayonVideo: no level named");
            return;
        }
        const int mode = ProfileKeys::LevelMode.Get();
        const bool inList = (mode == 0 && CurrentLevel <= static_cast<int>(buttons.size())) ||
                            (mode == 1 && CurrentLevel <= static_cast<int>(ParkingLevel.size()));
        if (!inList) return;
        // SelectLevel must come first, since NextClicked stores levelNo. The open counts are left
        // alone, so the level stays locked in the list afterwards.
        SelectLevel(CurrentLevel);
        NextClicked();
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("LevelSelectionScript PlayonVideo ") + e.what());
    }
}
