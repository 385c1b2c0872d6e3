// The whole pointer path as a player (or a script) drives it: injected input,
// the input service, the interface's event system, a widget.
#include "GameFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputPointerBridge.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"

using PointerChain = GameFixture;

TEST_F(PointerChain, AScriptedDragMovesASliderAndAClickPressesAButton) {
    // The event system has to exist before the bridge call, which takes it by reference.
    auto* input = game->AddService(std::make_unique<engine::InputService>());
    auto* events = game->AddService(std::make_unique<engine::EventSystem>());
    engine::ConnectInputPointers(*events);
    engine::Screen::SetSize(1920, 1080);
    engine::GameObject* canvas = engine::UiFactory::CreateCanvas("Canvas")->gameObject();
    engine::Slider* slider = engine::UiFactory::MakeSlider(
        canvas, "Volume", engine::UiRect::Center({800, 80}, {0, 0}), 0.0f, 1.0f, 0.5f);
    int clicks = 0;
    // Centred 300 units away from the slider, so the drag does not touch it and the one counted
    // press comes from the scripted click.
    engine::UiFactory::MakeButton(canvas, "Go", "Go", engine::UiRect::Center({300, 100}, {0, -300}))
        ->onClick.AddListener([&clicks] { ++clicks; });

    std::vector<std::string> errors;
    // The slider spans x 560..1360 at y 540 (bottom-left origin, reference pixels).
    auto script = engine::InputScript::Parse(
        "0.1 pointer down 960 540\n"
        "0.2 pointer drag 1200 540\n"
        "0.3 pointer drag 1360 540\n"
        "0.4 pointer up 1360 540\n"
        "0.6 click Go\n",
        "drag.txt", errors);
    ASSERT_TRUE(script) << (errors.empty() ? "" : errors[0]);
    // Set before the script is handed over, because the move below leaves this pointer empty.
    script->SetClickHandler([events](const std::string& name) { return events->ClickByName(name); });
    input->AddDriver(std::move(script));
    // Stops between the drags at 0.2 and 0.3 seconds. At x 1200 the slider stands near (1200 -
    // 560) / 800 = 0.8, up from 0.5.
    Run(0.25);
    EXPECT_GT(slider->value(), 0.7f);
    // Reaches 0.75 seconds, past the release and the click. The last drag ended at x 1360, the
    // right end, hence 1.0.
    Run(0.5);
    EXPECT_NEAR(slider->value(), 1.0f, 0.02f);
    EXPECT_EQ(clicks, 1);
}
