#pragma once
// The level lists of the menu: the stunt and parking lists, and the career
// list of the taxi level mode. Each list page built by
// the menu scene carries one. The stunt and parking page, once shown, is the
// published `instance`, which the rewarded-video dispatch calls back (unlock:
// code 16, play once: code 17). Showing a page rebuilds its lists from the
// profile.
//
// Every stunt and parking level button is named with its level number ("1",
// "2", ...); child 1 is its unlock badge and child 2 its play-once badge, both
// buttons that request their video. Each has a lock cover too: the stunt
// list's are in Locks, a parking button's is its child 3.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class ScrollRect;
class Text;
}  // namespace engine

class LevelSelectionScript : public engine::Component {
public:
    static engine::Ref<LevelSelectionScript> instance;

    // Scene references: level k at index k - 1 in every list.
    std::vector<engine::Ref<engine::GameObject>> buttons;       // stunt level buttons
    std::vector<engine::Ref<engine::GameObject>> Locks;         // a lock overlay per stunt level
    std::vector<engine::Ref<engine::GameObject>> ParkingLevel;  // parking level buttons
    std::vector<engine::Ref<engine::GameObject>> CareerLevels;  // career level buttons
    engine::Ref<engine::GameObject> Glow;  // the highlight, moved under the selected button
    engine::Ref<engine::ScrollRect> scrollRect, scrollRectParkingLevel, ScrollRectCareerLevels;
    float xvalue = 0.0f;         // normalised scroll step per stunt or career level
    float parkingXvalue = 0.0f;  // normalised scroll step per parking level
    // The mode choice and the list panel. A page without a choice (the menu's
    // mode page chose before it opened) shows the stored level mode's list.
    engine::Ref<engine::GameObject> ModeSelection, LevelsMode;
    engine::Ref<engine::GameObject> StuntList, ParkingList;  // the two lists inside the list panel
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::Text> stuntOpenText, parkingOpenText;  // "3 of 20 open"
    engine::Ref<engine::Text> listTitle;                       // names the list on show

    int levelNo = 0;          // the selected level, from 1
    int CurrentLevel = 0;     // the level named by the last video request, from 1; 0 when it named none
    std::string str;          // the name that request parsed
    int totalLevelCount = 0;  // stunt levels; the level-mode controller stops unlocking after the last

    void Awake() override;
    void OnEnable() override;

    // Stunt and parking lists.
    void SetLevelMode(int Mode);
    void ModeSelectionUI();
    void SelectLevel(int num);
    void NextClicked();
    void BackClicked();
    void LoadPreviousScene();
    void LoadNextScene();
    // The mode choice's buttons: store the mode and show its list; the list's Back returns.
    void OpenLevelList(int Mode);
    void BackToModeChoice();

    // Career list.
    void SelectCareerLevels();
    void SelectCurrentCarrierLevel(int num);

    // Video offers and their completions.
    void WatchVideoToUnlock();
    void watchVideoToPlay();
    void UnlockonVideo();
    void PlayonVideo();

private:
    bool OffersVideos() const;  // holds the stunt or parking list, whose badges request videos
    void ShowOpenCounts();
    void ShowStoredList();
    void ShowList(int Mode);
    void BuildStuntList();
    void BuildParkingList();
    void MoveGlowUnder(engine::GameObject* button);
    // Reads the level number from the pressed badge's button into CurrentLevel.
    void ParsePressedLevel();
};
