#pragma once
// A numbered level list: its buttons open from the first up to the stored
// "LevelsUnlocked" index, pop in when the list shows, and a choice opens the
// scene "game". Showing the list also makes achievements 4 and 6 claimable
// once enough entries are open. Placed by a scene beside its vehicle panel,
// which Back returns to.
#include <vector>

#include "engine/core/Component.h"

class LevelSelection : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> levelButtons;  // child 0 of each is its lock icon
    engine::Ref<engine::GameObject> vehicleSelectionPanel, loadingPanel;

    void OnEnable() override;

    void CheckUnlockLevels();
    void SelectLevel(int i);
    void Back();

    // The button scales of the pop-in, one step every 0.01 s: growing past
    // full size, settling, and ending at 0.9.
    static const std::vector<float>& PopInScales();

private:
    engine::Routine PopIn();
};
