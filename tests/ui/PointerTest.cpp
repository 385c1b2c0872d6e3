#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiPalette.h"

using namespace engine;

namespace {

// A game-side control that implements the handler itself, without any OnDisable hook.
class Pad : public Component, public PointerHandler {
public:
    int downs = 0, ups = 0;
    void OnPointerDown(PointerEventData&) override { ++downs; }
    void OnPointerUp(PointerEventData&) override { ++ups; }
};

}  // namespace

TEST_F(UiFixture, TwoPointersEachKeepTheirWidget) {
    Button* gas = MakeButton("Gas", {400, -300});
    Button* brake = MakeButton("Brake", {-400, -300});
    int gasClicks = 0, brakeClicks = 0;
    gas->onClick.AddListener([&] { ++gasClicks; });
    brake->onClick.AddListener([&] { ++brakeClicks; });

    events_->PointerDown(0, CenterOf(gas));
    events_->PointerDown(1, CenterOf(brake));
    EXPECT_TRUE(gas->isPressed());
    EXPECT_TRUE(brake->isPressed());
    // Sliding finger 0 onto the other button does not hand it over.
    events_->PointerMove(0, CenterOf(brake));
    EXPECT_EQ(events_->pressedObject(0), gas->gameObject());
    EXPECT_EQ(events_->pressedObject(1), brake->gameObject());

    events_->PointerUp(1, CenterOf(brake));
    EXPECT_EQ(brakeClicks, 1);
    EXPECT_FALSE(brake->isPressed());
    EXPECT_TRUE(gas->isPressed());
    // Released away from where it went down: the press ends without a click.
    events_->PointerUp(0, CenterOf(brake));
    EXPECT_FALSE(gas->isPressed());
    EXPECT_EQ(gasClicks, 0);
    EXPECT_EQ(brakeClicks, 1);
}

TEST_F(UiFixture, HidingAHeldWidgetReleasesItsPointer) {
    GameObject* pedalObj =
        UiFactory::Panel(root(), UiRect::Center({200, 200}, {400, 0}), UiPalette::taxiYellow, "Pedal")
            ->gameObject();
    auto* pedal = pedalObj->AddComponent<EventTrigger>();
    std::vector<std::string> log;
    pedal->onPointerDown.AddListener(
        [&](const PointerEventData& e) { log.push_back("down" + std::to_string(e.pointerId)); });
    pedal->onPointerUp.AddListener(
        [&](const PointerEventData& e) { log.push_back("up" + std::to_string(e.pointerId)); });
    Button* pause = MakeButton("Pause", {-400, 0});

    events_->PointerDown(3, CenterOf(pedal));
    events_->PointerDown(4, CenterOf(pause));
    pedalObj->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"down3", "up3"}));
    EXPECT_FALSE(events_->IsPointerDown(3));
    EXPECT_TRUE(events_->IsPointerDown(4));  // the other finger is untouched
    events_->PointerUp(3, CenterOf(pedal));
    EXPECT_EQ(log.size(), 2u);  // no second up

    // A pressed button hidden by its parent forgets the press; shown again it is not stuck down.
    pause->gameObject()->SetActive(false);
    EXPECT_FALSE(pause->isPressed());
    pause->gameObject()->SetActive(true);
    EXPECT_FALSE(pause->isPressed());
    EXPECT_FALSE(events_->IsPointerDown(4));

    // A handler written by the game gets its up by the next frame.
    GameObject* padObj =
        UiFactory::Panel(root(), UiRect::Center({200, 200}), Color::white(), "Pad")->gameObject();
    Pad* pad = padObj->AddComponent<Pad>();
    events_->PointerDown(5, CenterOf(pad));
    padObj->SetActive(false);
    Frame();
    EXPECT_EQ(pad->downs, 1);
    EXPECT_EQ(pad->ups, 1);
    EXPECT_FALSE(events_->IsPointerDown(5));
}

TEST_F(UiFixture, DraggingTheHandleMovesTheSlider) {
    Slider* s = UiFactory::MakeSlider(root(), "Volume", UiRect::Center({600, 60}), 0, 1, 0.5f);
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    ScreenRect r = s->GetComponent<RectTransform>()->screenRect();
    const float y = r.center().y;
    events_->PointerDown(0, {r.x + r.width * 0.1f, y});
    EXPECT_NEAR(s->value(), 0.1f, 0.01f);
    events_->PointerMove(0, {r.x + r.width * 0.5f, y});
    events_->PointerMove(0, {r.x + r.width * 0.75f, y + 40});  // off the track vertically still drags
    EXPECT_NEAR(s->value(), 0.75f, 0.01f);
    events_->PointerMove(0, {r.x + r.width * 2.0f, y});
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    events_->PointerUp(0, {r.x + r.width * 2.0f, y});
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    // The fill follows.
    Frame();
    EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 1.0f);
}

TEST_F(UiFixture, HitsGoToTheTopmostWidget) {
    // Same canvas: the later sibling is drawn on top.
    Button* under = MakeButton("Under", {0, 0});
    Button* over = MakeButton("Over", {50, 0});
    const Vector2 overlap = CenterOf(under) + Vector2{40, 0};
    EXPECT_EQ(events_->RaycastTopmost(overlap), over->gameObject());

    // Another canvas with a higher sort order wins even though it was created earlier... and later ones of
    // equal order.
    Canvas* popup = UiFactory::CreateCanvas("Popup", 10);
    Button* popupButton = MakeButton("PopupButton", {0, 0}, {200, 100}, popup->gameObject());
    Canvas* low = UiFactory::CreateCanvas("Low", -5);
    MakeButton("LowButton", {0, 0}, {800, 400}, low->gameObject());
    EXPECT_EQ(events_->RaycastTopmost(CenterOf(popupButton)), popupButton->gameObject());

    // A label on top takes no hits; an image on top does, and blocks the click below.
    int clicks = 0;
    under->onClick.AddListener([&] { ++clicks; });
    popup->gameObject()->SetActive(false);
    UiFactory::Label(root(), "caption", UiRect::Center({900, 900}));
    const Vector2 onlyUnder = CenterOf(under) - Vector2{80, 0};
    EXPECT_EQ(events_->RaycastTopmost(onlyUnder), under->gameObject());
    Image* cover = UiFactory::Panel(root(), UiRect::Center({900, 900}), Color::clear(), "Cover");
    events_->PointerDown(0, onlyUnder);
    events_->PointerUp(0, onlyUnder);
    EXPECT_EQ(clicks, 0);
    cover->raycastTarget = false;
    events_->PointerDown(0, onlyUnder);
    events_->PointerUp(0, onlyUnder);
    EXPECT_EQ(clicks, 1);

    // A non-interactable button still covers the one below it.
    over->interactable = false;
    int overClicks = 0;
    over->onClick.AddListener([&] { ++overClicks; });
    events_->PointerDown(0, overlap);
    events_->PointerUp(0, overlap);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(overClicks, 0);
}

TEST_F(UiFixture, ScrollViewFollowsTheDragWithinItsEdges) {
    ScrollRect* view = UiFactory::ScrollView(root(), "Levels", UiRect::Center({1000, 300}), {3000, 300});
    Button* item = UiFactory::MakeButton(view->content->gameObject(), "Level1", "1",
                                         UiRect::At(UiAnchor::Left, {40, 0}, {200, 200}));
    int clicks = 0;
    item->onClick.AddListener([&] { ++clicks; });
    EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 0.0f);

    // Dragging left by half the scrollable width (2000 units = 1333 px at this scale).
    const Vector2 start = CenterOf(item);
    events_->PointerDown(0, start);
    for (int i = 1; i <= 10; ++i) events_->PointerMove(0, start - Vector2{66.67f * i, 0});
    events_->PointerUp(0, start - Vector2{666.7f, 0});
    EXPECT_NEAR(view->horizontalNormalizedPosition(), 0.5f, 0.02f);
    EXPECT_EQ(clicks, 0);  // the drag belonged to the scroll view

    view->inertia = false;
    view->SetHorizontalNormalizedPosition(3.0f);
    EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 1.0f);
    view->SetHorizontalNormalizedPosition(0.25f);
    EXPECT_NEAR(view->horizontalNormalizedPosition(), 0.25f, 1e-4f);
    // Content outside the mask takes no hits: item 1 has scrolled out of view.
    view->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_NE(events_->RaycastTopmost(CenterOf(item)), item->gameObject());
}

TEST_F(UiFixture, APressReachesEveryHandlerOnThePressedWidget) {
    // A held pedal: a button for the look, a trigger beside it for press and release.
    Button* gas = MakeButton("Gas", {400, -300});
    auto* trigger = gas->gameObject()->AddComponent<EventTrigger>();
    std::vector<std::string> log;
    trigger->onPointerDown.AddListener([&](const PointerEventData&) { log.push_back("down"); });
    trigger->onPointerUp.AddListener([&](const PointerEventData&) { log.push_back("up"); });
    gas->onClick.AddListener([&] { log.push_back("click"); });

    events_->PointerDown(0, CenterOf(gas));
    EXPECT_TRUE(gas->isPressed());
    EXPECT_EQ(log, (std::vector<std::string>{"down"}));
    events_->PointerUp(0, CenterOf(gas));
    EXPECT_FALSE(gas->isPressed());
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(UiFixture, DrawLayersStackSiblingsOverLaterOnes) {
    // Three overlapping plain panels: the first created sits on the highest layer.
    struct Layered {
        const char* name;
        int layer;
        Color color;
    };
    const std::vector<Layered> panels = {{"Top", 2, Color::Hex(0xFF0000)},
                                         {"Bottom", 0, Color::Hex(0x00FF00)},
                                         {"Middle", 1, Color::Hex(0x0000FF)},
                                         {"AlsoBottom", 0, Color::Hex(0xFFFF00)}};
    std::vector<Image*> images;
    for (const Layered& p : panels) {
        Image* img = UiFactory::Panel(root(), UiRect::Center({400, 300}), p.color, p.name);
        img->sprite = nullptr;
        img->rectTransform()->drawLayer = p.layer;
        images.push_back(img);
    }
    const Vector2 centre = CenterOf(images[0]);

    // Drawn in layer order, one layer's siblings in their order.
    auto drawOrder = [&] {
        OverlayGeometry geometry;
        canvas_->BuildOverlay(geometry, 1280, 720);
        std::vector<std::string> order;
        for (const OverlayVertex& v : geometry.vertices())
            for (const Layered& p : panels)
                if (v.color == p.color.ToRGBA8() && (order.empty() || order.back() != p.name))
                    order.push_back(p.name);
        return order;
    };
    EXPECT_EQ(drawOrder(), (std::vector<std::string>{"Bottom", "AlsoBottom", "Middle", "Top"}));
    EXPECT_EQ(events_->RaycastTopmost(centre), images[0]->gameObject());

    // A hidden top layer lets the next one take the hit; lowering it puts it back among its siblings.
    images[0]->gameObject()->SetActive(false);
    EXPECT_EQ(events_->RaycastTopmost(centre), images[2]->gameObject());
    images[0]->gameObject()->SetActive(true);
    images[0]->rectTransform()->drawLayer = 0;
    EXPECT_EQ(drawOrder(), (std::vector<std::string>{"Top", "Bottom", "AlsoBottom", "Middle"}));
    EXPECT_EQ(events_->RaycastTopmost(centre), images[2]->gameObject());
}
