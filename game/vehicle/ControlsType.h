#pragma once
// Shows the control layout of the stored scheme whenever it is enabled, and
// lets the pause screen step through the schemes. Built by the HUD on the
// controls object, beside the vehicle input whose layouts it shows.
#include <vector>

#include "engine/core/Component.h"

class ControlsType : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> Controls;  // one per scheme code
    int controlNum = 0;

    void OnEnable() override;
    void selectControls(int num);

    // The layout a scheme code shows: codes without a layout (the pause screen
    // steps up to 5) drive as buttons on layout 0.
    static int LayoutOf(int code) { return (code >= 0 && code <= 2) ? code : 0; }
    // What the player reads for a scheme code: the name of the layout it drives with.
    static const char* SchemeName(int code);

private:
    void ShowOnly(int code);
};
