// The real driving HUD and the menu's way into a ride on screens of other
// shapes than the 16:9 reference: a phone's 20:9, an old 4:3 monitor, a wide
// 21:9. Every control a player can tap stays whole on the screen and the way
// in's buttons take a tap at their middle; on the HUD no control covers
// another, and a control anchored to a corner keeps its reference distance
// from that corner.
#include <string>
#include <vector>

#include "GamePlayHudFixture.h"
#include "engine/core/Find.h"
#include "engine/ui/Button.h"

namespace {

struct Shape {
    int w, h;
};
const Shape kShapes[] = {{1280, 720}, {1600, 720}, {1024, 768}, {2560, 1080}, {800, 600}};

// The interactable buttons now on screen, by name, where they are.
std::vector<std::pair<std::string, engine::ScreenRect>> ShownButtons() {
    std::vector<std::pair<std::string, engine::ScreenRect>> shown;
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
        if (b->IsInteractable())
            shown.push_back(
                {b->gameObject()->name(), b->GetComponent<engine::RectTransform>()->screenRect()});
    return shown;
}

void ExpectOnScreen(const std::string& name, const engine::ScreenRect& r, const Shape& s) {
    EXPECT_GE(r.x, -0.5f) << name;
    EXPECT_GE(r.y, -0.5f) << name;
    EXPECT_LE(r.x + r.width, s.w + 0.5f) << name;
    EXPECT_LE(r.y + r.height, s.h + 0.5f) << name;
}

bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    const float dx = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float dy = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return dx > 0.5f && dy > 0.5f;
}

}  // namespace

class ScreenShapes : public GamePlayHudFixture {};

TEST_F(ScreenShapes, TheDrivingControlsStayOnScreenApartAndByTheirCorners) {
    // The pause button's distance from the top-right corner at the reference size.
    const engine::ScreenRect ref = Rect("PauseButton")->screenRect();
    const float refRight = 1920 - (ref.x + ref.width), refTop = 1080 - (ref.y + ref.height);
    for (Shape s :
         {Shape{1280, 720}, Shape{1600, 720}, Shape{1024, 768}, Shape{2560, 1080}, Shape{800, 600}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        engine::Screen::SetSize(s.w, s.h);
        Frames(1);
        std::vector<std::pair<std::string, engine::ScreenRect>> shown;
        for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
            if (b->IsInteractable())
                shown.push_back(
                    {b->gameObject()->name(), b->GetComponent<engine::RectTransform>()->screenRect()});
        ASSERT_GE(shown.size(), 4u) << "the steering, the pedals and the pause button";
        for (size_t i = 0; i < shown.size(); ++i) {
            const auto& [name, r] = shown[i];
            EXPECT_GE(r.x, -0.5f) << name;
            EXPECT_GE(r.y, -0.5f) << name;
            EXPECT_LE(r.x + r.width, s.w + 0.5f) << name;
            EXPECT_LE(r.y + r.height, s.h + 0.5f) << name;
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(Overlap(r, shown[j].second)) << name << " and " << shown[j].first;
        }
        const float scale = std::min(s.w / 1920.0f, s.h / 1080.0f);
        const engine::ScreenRect pause = Rect("PauseButton")->screenRect();
        EXPECT_NEAR(s.w - (pause.x + pause.width), refRight * scale, 0.5f);
        EXPECT_NEAR(s.h - (pause.y + pause.height), refTop * scale, 0.5f);
    }
}

class MenuScreenShapes : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        events = game->AddService(std::make_unique<engine::EventSystem>());
        engine::Screen::SetSize(1920, 1080);
    }
    engine::EventSystem* events = nullptr;
};

TEST_F(MenuScreenShapes, EveryPageOnTheWayInKeepsItsButtonsOnScreen) {
    struct Page {
        const char* what;
        std::vector<std::string> taps;  // from a new profile's menu
        const char* shows;              // a button the page has
    };
    const Page pages[] = {
        {"the privacy gate", {}, "AcceptPolicyButton"},
        {"the main page", {"AcceptPolicyButton"}, "PlayButton"},
        {"the mode page", {"AcceptPolicyButton", "PlayButton"}, "FreeModeButton"},
        {"the garage", {"AcceptPolicyButton", "PlayButton", "FreeModeButton"}, "ContinueButton"},
        {"the city choice",
         {"AcceptPolicyButton", "PlayButton", "FreeModeButton", "ContinueButton"},
         "DriveButton"},
        {"the taxi levels", {"AcceptPolicyButton", "PlayButton", "LevelModeButton"}, "CareerLevelButton1"},
    };
    ForEachFresh(pages, [&](const Page& p) {
        SCOPED_TRACE(p.what);
        events = engine::EventSystem::current();
        game->scenes().LoadSceneNow("MainMenu");
        Run(0.5);
        for (const std::string& tap : p.taps) {
            ASSERT_TRUE(events->ClickByName(tap)) << tap;
            Run(0.5);
        }
        for (Shape s : kShapes) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
            engine::Screen::SetSize(s.w, s.h);
            Frames(1);
            bool seen = false;
            for (const auto& [name, r] : ShownButtons()) {
                ExpectOnScreen(name, r, s);
                if (name != p.shows) continue;
                seen = true;
                // A finger at its middle reaches it, not something drawn over it.
                engine::GameObject* hit = events->RaycastTopmost(r.center());
                while (hit && hit->name() != name) {
                    engine::Transform* up = hit->transform()->parent();
                    hit = up ? up->gameObject() : nullptr;
                }
                EXPECT_NE(hit, nullptr) << name << " is covered at its middle";
            }
            EXPECT_TRUE(seen) << p.shows;
        }
    });
}
