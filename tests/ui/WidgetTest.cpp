/*
 * Covers widget rules around the pointer path: the range of an image's fill, the order of click
 * listeners, which buttons can be clicked by name, and the tint a button gives its image. Clicks
 * are started in three ways, through Press, a pointer down and up, and ClickByName, and the tests
 * count or log what the listeners saw.
 */
#include <cmath>
#include <limits>
#include <string>

#include "UiFixture.h"
#include "engine/ui/Image.h"

using namespace engine;

TEST_F(UiFixture, ImageFillAmountStaysInUnitRange) {
    Image* img = UiFactory::Panel(root(), UiRect::Center({100, 100}));
    img->type = ImageType::Filled;
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float in, out;
    } cases[] = {{-0.5f, 0},         {0, 0},   {0.25f, 0.25f}, {1, 1}, {1.7f, 1},
                 {std::nanf(""), 0}, {inf, 1}, {-inf, 0}};
    // NaN has to be tried as well as the infinities because every ordered comparison with it is
    // false, so it can slip through a plain clamp. Here it must end as 0.
    for (const auto& c : cases) {
        img->SetFillAmount(c.in);
        EXPECT_FLOAT_EQ(img->fillAmount(), c.out) << "input " << c.in;
    }
}

TEST_F(UiFixture, ClickListenersRunInOrderAndAppendedOnesStay) {
    Button* b = MakeButton("Ok", {0, 0});
    std::string log;
    b->onClick.AddListener([&] { log += "a"; });
    b->onClick.AddListener([&] {
        // The log equals "ab" only during the first click, so a single extra listener is added.
        // Later clicks start after a "|" and cannot match.
        log += "b";
        // Added while the click runs: not part of this click, part of every later one.
        if (log == "ab") b->onClick.AddListener([&] { log += "c"; });
    });
    ASSERT_TRUE(b->Press());
    EXPECT_EQ(log, "ab");
    log += "|";
    events_->PointerDown(0, CenterOf(b));
    events_->PointerUp(0, CenterOf(b));
    EXPECT_EQ(log, "ab|abc");
    log += "|";
    ASSERT_TRUE(b->Press());
    EXPECT_EQ(log, "ab|abc|abc");
    EXPECT_EQ(events_->currentSelectedGameObject(), b->gameObject());
}

TEST_F(UiFixture, ClickByNameRunsOnlyActiveInteractableEnabledButtons) {
    int clicks = 0;
    // The buttons made here all sit at the same spot. Play is still clicked by name beneath the
    // later ones, so the lookup does not depend on what is on top.
    auto make = [&](const std::string& name) {
        Button* b = MakeButton(name, {0, 0});
        b->onClick.AddListener([&] { ++clicks; });
        return b;
    };
    make("Play");
    make("Hidden")->gameObject()->SetActive(false);
    make("Locked")->interactable = false;
    make("Off")->SetEnabled(false);
    GameObject* group = UiFactory::Node(root(), "Group", UiRect::Fill())->gameObject();
    UiFactory::MakeButton(group, "UnderHidden", "", UiRect::Center({100, 100}))->onClick.AddListener([&] {
        ++clicks;
    });
    // The button itself stays active; hiding its parent is enough to rule it out.
    group->SetActive(false);

    const struct {
        const char* name;
        bool clicked;
    } cases[] = {{"Play", true}, {"Hidden", false},      {"Locked", false},
                 {"Off", false}, {"UnderHidden", false}, {"Nope", false}};
    for (const auto& c : cases) {
        // Cleared for each case so that a refused name must leave exactly 0 and an accepted one
        // exactly 1.
        clicks = 0;
        EXPECT_EQ(events_->ClickByName(c.name), c.clicked) << c.name;
        EXPECT_EQ(clicks, c.clicked ? 1 : 0) << c.name;
    }
    // A duplicate name: the interactable one is found even when another comes first.
    make("Twin")->interactable = false;
    make("Twin");
    clicks = 0;
    EXPECT_TRUE(events_->ClickByName("Twin"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, ButtonDarkensWhilePressedAndGreysWhenNotInteractable) {
    Button* b = MakeButton("B", {0, 0});
    Image* img = b->GetComponent<Image>();
    const Color base = img->color;
    events_->PointerDown(0, CenterOf(b));
    // The tint shows in drawColor, which is compared with the colour read before the press.
    // Pressing darkens red to nine tenths and leaves alpha alone, while the disabled look below is
    // recognised by its lower alpha.
    EXPECT_NEAR(img->drawColor().r, base.r * 0.9f, 1e-4f);
    EXPECT_FLOAT_EQ(img->drawColor().a, base.a);
    events_->PointerUp(0, CenterOf(b));
    EXPECT_NEAR(img->drawColor().r, base.r, 1e-4f);
    b->interactable = false;
    // One frame passes before the disabled look is checked, so it need not appear at the moment of
    // the assignment.
    Frame();
    EXPECT_LT(img->drawColor().a, base.a);
}
