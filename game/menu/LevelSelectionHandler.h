#pragma once
// The taxi mode page: free mode always open; mission, career and driving-test
// modes bought once with coins (1000, 500, 100); the mission and driving-test
// modes open a list of numbered levels, each opening the taxi gameplay behind
// the loading scene. Built by the menu scene builder on the mode page.
#include "engine/core/Component.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

class LevelSelectionHandler : public engine::Component {
public:
    static constexpr int kMissionModePrice = 1000;
    static constexpr int kCareerModePrice = 500;
    static constexpr int kDrivingTestModePrice = 100;
    // How far the mission row scrolls, and its step, in canvas units.
    static constexpr int kMissionScroll = 850;
    static constexpr int kMissionScrollStep = 50;

    engine::Ref<engine::GameObject> modeSelectionPannel, missionSelectionPannel, drivingTestPannel;
    engine::Ref<engine::RectTransform> missionPannel;  // the row of mission buttons, in level order
    engine::Ref<engine::Button> missionRightButton, missionLeftBtn;
    engine::Ref<engine::Button> missionMode, careerMode, drivingTestMode;
    engine::Ref<engine::GameObject> missionUnlockButton, careerUnlockButton, drivingTestUnlockButton;
    // The driving-test level buttons are the children of this object, in level order.
    engine::Ref<engine::GameObject> drivingTestButtons;

    void OnEnable() override;
    void Init_Modes();
    void UnlockMissionMode();
    void UnlockCareerMode();
    void UnlockDrivingtestMode();
    void FreeModeClicked();
    void CareerModeClicked();
    void MissionModeClicked();
    void DrivingLicenseModeClicked();
    void MissionsPlayLevel(int level);
    void DrivingTestPlayLevel(int level);
    void MissionMoveRight();
    void MissionMoveLeft();
    void Init_MissionLevels();
    void Init_DrivingTestLevels();
    // Back from the mission or driving-test list to the mode page.
    void BackToModes();

private:
    // Pays `price` for the mode under `key`, or offers the video store when the coins fall short.
    void Buy(const char* key, int price);
    void ShowList(engine::GameObject* list);
    engine::Routine MoveMissions(int from, int step);
};
