/*
 * Builds the garage page as a tree of widgets under the menu canvas and puts the VehicleSelection
 * that runs it on the page object itself. The helpers hand that controller the labels, buttons,
 * bars and dialog roots it has to update by storing them in its fields. Clicks go the other way:
 * each handler holds an engine::Ref and tests it before calling a method of the controller or of
 * the showroom camera. The order of the build steps matters, because the header writes through a
 * field that the specification panel sets, and later widgets have to lie over the drag area. The
 * finished page is returned inactive, so showing it is left to the caller.
 */
#include <string>

#include "content/game/GarageShowroom.h"
#include "content/game/MenuPages.h"
#include "content/game/PromoPanel.h"
#include "content/game/UiKit.h"
#include "content/templates/TaxiTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/camera/CameraRotate.h"
#include "game/menu/CustomizationManager.h"
#include "game/menu/VehicleSelection.h"
#include "game/promo/GameLink4Handler.h"

// The garage page: the showroom's vehicle in the middle, its name and
// performance bars, the arrows, the buy group (price, video unlock or trial)
// or the Continue button, the coin balance with its video offer, and the
// dialogs for too few coins, an unlock and the choice of city.
namespace content {
namespace {

using engine::ButtonStyle;
using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::UiAnchor;
using engine::UiFactory;
using engine::UiFontSizes;
using engine::UiPalette;
using engine::UiRect;
using engine::Vector2;

// Coins per vehicle index: the first taxi is free and owned, the rest climb a ladder.
// Rickshaws (3, 7, 11) are also given away after deliveries. Kept as a table.
// clang-format off
const int kPrices[TaxiTemplates::kCount] =      {0, 1500, 2500, 3000, 4500, 5500, 7000, 8000, 10000, 12000, 15000, 18000};
// Videos that unlock a vehicle; 0 offers a one-run trial instead.
const int kCountUnlock[TaxiTemplates::kCount] = {0,    0,    3,    0,    4,    0,    5,    0,     6,     0,     8,     0};
// clang-format on

constexpr float kLift = 0.5f;  // metres a vehicle coming into view drops onto the stage

using Op = void (VehicleSelection::*)();

// Ties a button to a VehicleSelection method that takes no arguments and returns nothing. The
// lambda keeps its own copy of the Ref and of the method pointer, so it stays usable after the
// build functions have returned.
void Wire(engine::Button* b, const engine::Ref<VehicleSelection>& garage, Op op) {
    OnClick(b, [garage, op] {
        // A click that comes when the Ref is empty does nothing.
        if (garage) (garage.get()->*op)();
    });
}

// Takes a decorative image out of pointer hit testing, so that a press on it reaches the button or
// drag area beneath. Returning the same image lets the call wrap a factory call in place.
engine::Image* NoHit(engine::Image* img) {
    img->raycastTarget = false;
    return img;
}

// A drag anywhere the widgets leave free turns the showroom camera.
void DragArea(GameObject* page, CameraRotate* camera) {
    // Fully transparent, since it exists only to catch the pointer. Unlike the decorations it must
    // keep its raycastTarget, or no drag would start here.
    engine::Image* area =
        UiFactory::Panel(page, UiRect::Fill(), Color::Hex(0xFFFFFF, 0.0f), "ShowroomDragArea");
    area->sprite = nullptr;
    auto* trigger = area->gameObject()->AddComponent<engine::EventTrigger>();
    engine::Ref<CameraRotate> cam(camera);
    // Only the start and the end of a drag are passed on; the movement in between is not sent from
    // here.
    trigger->onBeginDrag.AddListener([cam](const engine::PointerEventData&) {
        if (cam) cam->OnBeginDrag();
    });
    trigger->onEndDrag.AddListener([cam](const engine::PointerEventData&) {
        if (cam) cam->OnEndrag();
    });
}

// One performance row: caption, bar and reading; returns the bar's fill.
engine::Image* SpecRow(GameObject* panel, const std::string& name, const std::string& caption, float y,
                       engine::Ref<engine::Text>& reading) {
    // The caption starts at y and the bar 54 units below it. With the first row at -70 the bar
    // covers -124 to -150, just clear of the next caption at -155; the last bar ends at -320
    // inside a panel 330 high. A change to the row step or the bar height has to keep both gaps.
    UiFactory::Label(panel, caption, UiRect::At(UiAnchor::TopLeft, {32, y}, {200, 50}), UiFontSizes::label,
                     UiPalette::inkSoft, TextAnchor::MiddleLeft, true, name + "Caption");
    // Written straight into the caller's field, because the return value is already used for the
    // fill. The text stays empty until the controller side sets it.
    reading =
        UiFactory::Label(panel, "", UiRect::At(UiAnchor::TopRight, {-32, y}, {200, 50}), UiFontSizes::label,
                         UiPalette::ink, TextAnchor::MiddleRight, true, name + "Value");
    // The bar is 436 wide, which with 32 on either side makes up the panel's 500.
    engine::Image* track = NoHit(UiFactory::Panel(
        panel, UiRect::At(UiAnchor::TopLeft, {32, y - 54}, {436, 26}), Color::Hex(0xE1E4EA), name + "Track"));
    // The fill covers the whole track and is a child of it, so its length is set by the fill
    // amount and not by resizing the rectangle.
    engine::Image* fill =
        NoHit(UiFactory::Panel(track->gameObject(), UiRect::Fill(), UiPalette::taxiYellow, name));
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    return fill;
}

// Has to run before BuildHeader, which stores the vehicle's name label through
// garage.customManager.
void BuildSpecs(GameObject* page, VehicleSelection& garage) {
    engine::Image* panel = UiFactory::Panel(page, UiRect::At(UiAnchor::BottomLeft, {40, 40}, {500, 330}),
                                            UiPalette::panel, "SpecsBar");
    GameObject* p = panel->gameObject();
    auto* specs = p->AddComponent<CustomizationManager>();
    UiFactory::Label(p, "Performance", UiRect::At(UiAnchor::Top, {0, -14}, {440, 50}), UiFontSizes::label,
                     UiPalette::ink, TextAnchor::MiddleCenter, true, "SpecsTitle");
    // Despite their names, HP_Text, PowerText and CarWeight receive the bar fills; the fields
    // ending in Value receive the number labels.
    specs->HP_Text = SpecRow(p, "HorsepowerBar", "Horsepower", -70, specs->HP_Value);
    specs->PowerText = SpecRow(p, "PowerBar", "Power", -155, specs->PowerValue);
    specs->CarWeight = SpecRow(p, "WeightBar", "Weight", -240, specs->WeightValue);
    garage.specsBar = p;
    garage.customManager = specs;
}

// The buy group holds the price and the two video offers, so an owned vehicle
// hides them all with it; Continue takes the same corner.
void BuildBuyGroup(GameObject* page, VehicleSelection& garage, const engine::Ref<VehicleSelection>& g) {
    // 840 wide, to hold two buttons of 410 with a gap of 20 between them.
    GameObject* group =
        UiFactory::Node(page, "BuyGroup", UiRect::At(UiAnchor::BottomRight, {-40, 40}, {840, 130}))
            ->gameObject();
    // The price "0" here, like "0 / 0" on the unlock button, is only a starting text; the labels
    // are stored in the controller below so that it can replace them.
    IconLabelButtonParts buy = IconLabelButton(group, "BuyVehicleButton", "Coin", "0",
                                               UiRect::At(UiAnchor::Left, {0, 0}, {410, 130}));
    Wire(buy.button, g, &VehicleSelection::BuyVehicle);
    IconLabelButtonParts unlock =
        IconLabelButton(group, "UnlockVehicleButton", "Video", "0 / 0",
                        UiRect::At(UiAnchor::Right, {0, 0}, {410, 130}), ButtonStyle::Success);
    // The two video buttons are not tied to a controller method with Wire; each carries its own
    // code from VehicleSelection, which tells the two offers apart.
    CodedVideoButton(unlock.button, VehicleSelection::kUnlockVideo);
    // Occupies exactly the same rectangle as the unlock button, so only one of the two may be
    // visible for a vehicle. By the tables above, index 2 has a count of 3 and belongs to the
    // unlock offer, while index 1 has 0 and belongs to the trial.
    IconLabelButtonParts trial =
        IconLabelButton(group, "TryVehicleButton", "Video", "Try one ride",
                        UiRect::At(UiAnchor::Right, {0, 0}, {410, 130}), ButtonStyle::Success);
    CodedVideoButton(trial.button, VehicleSelection::kTrialVideo);
    garage.buyButton = group;
    garage.priceText = buy.label;
    // The whole button object is stored, not just its label, so that each offer can be shown or
    // hidden apart from the group.
    garage.UnlockButton = unlock.button->gameObject();
    garage.unlockCountText = unlock.label;
    garage.tryButton = trial.button->gameObject();

    engine::Button* go = UiFactory::MakeButton(page, "ContinueButton", "Continue",
                                               UiRect::At(UiAnchor::BottomRight, {-40, 40}, {480, 130}));
    Wire(go, g, &VehicleSelection::Continue);
    garage.selectButton = go->gameObject();
}

// Needs garage.customManager to be set already, because the name label is stored through it.
void BuildHeader(GameObject* page, VehicleSelection& garage, const engine::Ref<VehicleSelection>& g) {
    Wire(UiFactory::IconButton(page, "GarageBackButton", "ArrowLeft",
                               UiRect::At(UiAnchor::TopLeft, {40, -40}, {110, 110})),
         g, &VehicleSelection::Back);
    UiFactory::Label(page, "GARAGE", UiRect::At(UiAnchor::Top, {0, -30}, {700, 80}), UiFontSizes::title,
                     UiPalette::ink, TextAnchor::MiddleCenter, true, "GarageTitle");
    // The name sits on the page under the title rather than in the specification panel, yet it
    // belongs to the component that also holds the bars.
    garage.customManager->HP_Name =
        UiFactory::Label(page, "", UiRect::At(UiAnchor::Top, {0, -112}, {900, 64}), 48, UiPalette::ink,
                         TextAnchor::MiddleCenter, true, "VehicleName");
    garage.coinsText = UiFactory::Badge(page, "GarageCoins", "Coin", "0",
                                        UiRect::At(UiAnchor::TopRight, {-40, -40}, {320, 90}));
    // Placed under the balance: the badge reaches from 40 to 130 below the top edge, and this
    // button starts at 146.
    IconLabelButtonParts coins =
        IconLabelButton(page, "WatchVideoForCoinsButton", "Video", "+1000",
                        UiRect::At(UiAnchor::TopRight, {-40, -146}, {320, 96}), ButtonStyle::Success);
    Wire(coins.button, g, &VehicleSelection::WatchVideoToGetCoins);

    engine::Button* prev = UiFactory::IconButton(page, "PreviousVehicleButton", "ArrowLeft",
                                                 UiRect::At(UiAnchor::Left, {40, 60}, {140, 140}));
    Wire(prev, g, &VehicleSelection::Previous);
    engine::Button* next = UiFactory::IconButton(page, "NextVehicleButton", "ArrowRight",
                                                 UiRect::At(UiAnchor::Right, {-40, 60}, {140, 140}));
    Wire(next, g, &VehicleSelection::Next);
    garage.prevButton = prev->gameObject();
    garage.nextButton = next->gameObject();
}

// Switches off the dialog's root, the same object the builders later store in the controller, so
// one SetActive(true) on it undoes this. The panel is returned so that the content can still be
// added while the dialog is hidden.
engine::Image* Hidden(engine::Image* panel) {
    DialogRoot(panel)->SetActive(false);
    return panel;
}

void BuildNotEnoughCash(GameObject* page, VehicleSelection& garage, const engine::Ref<VehicleSelection>& g) {
    engine::Image* panel =
        Hidden(UiFactory::Dialog(page, "NotEnoughCashPanel", "Not enough coins", {900, 560}));
    GameObject* p = panel->gameObject();
    NoHit(UiFactory::Icon(p, "Coin", UiRect::Center({120, 120}, {0, 70})));
    UiFactory::Label(p, "Earn more by delivering customers, or watch videos in the store.",
                     UiRect::Center({780, 110}, {0, -55}), UiFontSizes::body, UiPalette::ink);
    Wire(UiFactory::MakeButton(p, "OpenStoreButton", "Get coins",
                               UiRect::At(UiAnchor::Bottom, {-190, 40}, {340, 110})),
         g, &VehicleSelection::OpenStore);
    Wire(UiFactory::MakeButton(p, "CloseNotEnoughCashButton", "Not now",
                               UiRect::At(UiAnchor::Bottom, {190, 40}, {340, 110}), ButtonStyle::Secondary),
         g, &VehicleSelection::CloseNotEnoughCashPanel);
    // The root is stored and not the panel, to match what Hidden switched off.
    garage.notEnoughCashPanel = DialogRoot(panel);
}

void BuildUnlockPanel(GameObject* page, VehicleSelection& garage, const engine::Ref<VehicleSelection>& g) {
    engine::Image* panel =
        Hidden(UiFactory::Dialog(page, "UnlockPanel", "Ready to drive!", {820, 440}, UiPalette::accentGreen));
    GameObject* p = panel->gameObject();
    UiFactory::Label(p, "Tap Continue to take it out.", UiRect::Center({720, 80}, {0, 20}), UiFontSizes::body,
                     UiPalette::ink);
    Wire(UiFactory::MakeButton(p, "UnlockOkButton", "OK", UiRect::At(UiAnchor::Bottom, {0, 40}, {320, 110})),
         g, &VehicleSelection::HideUnlockPannel);
    garage.UnlockPanel = DialogRoot(panel);
}

// A card of the city choice: a picture of the sky with its sun or moon, the name,
// and the mark shown while it is the chosen one (returned).
GameObject* CityCard(GameObject* panel, const std::string& name, const std::string& label, float x,
                     bool night, engine::Button** buttonOut) {
    // The button gets an empty label of its own; the caption is added further down, below the
    // picture. Cards 440 wide at x of -250 and 250 leave 60 between them.
    engine::Button* card =
        UiFactory::MakeButton(panel, name, "", UiRect::Center({440, 380}, {x, 30}), ButtonStyle::Secondary);
    GameObject* c = card->gameObject();
    // The picture's parts all go through NoHit, so that a tap on the picture still counts as a tap
    // on the card.
    engine::Image* sky = NoHit(UiFactory::Panel(c, UiRect::At(UiAnchor::Top, {0, -20}, {400, 250}),
                                                Color::Hex(night ? 0x1E2A50 : 0xA8D8FF), "Sky"));
    NoHit(UiFactory::Icon(sky->gameObject(), "Circle", UiRect::Center({110, 110}, {90, 30}),
                          night ? Color::Hex(0xE8ECF5) : UiPalette::taxiYellow, night ? "Moon" : "Sun"));
    // A slightly smaller disc in the colour of the night sky, shifted by 35 and 20 from the moon,
    // covers part of it and leaves a crescent. It must be added after the moon and keep the same
    // colour as the sky.
    if (night)
        NoHit(UiFactory::Icon(sky->gameObject(), "Circle", UiRect::Center({100, 100}, {125, 50}),
                              Color::Hex(0x1E2A50), "MoonShade"));
    engine::Image* road = NoHit(UiFactory::Panel(
        sky->gameObject(), UiRect::At(UiAnchor::Bottom, {0, 0}, {400, 60}), Color::Hex(0x3A3D42), "Road"));
    road->sprite = nullptr;
    UiFactory::Label(c, label, UiRect::At(UiAnchor::Bottom, {0, 22}, {400, 70}), UiFontSizes::body,
                     UiPalette::ink, TextAnchor::MiddleCenter, true, "Name");
    // An empty node holds the badge and the tick, so both appear and vanish together. Its offset
    // of 20 lets it stick out over the card's corner.
    GameObject* mark =
        UiFactory::Node(c, name + "Chosen", UiRect::At(UiAnchor::TopRight, {20, 20}, {84, 84}))->gameObject();
    NoHit(UiFactory::Icon(mark, "Circle", UiRect::Fill(), UiPalette::accentGreen, "Badge"));
    NoHit(UiFactory::Icon(mark, "Check", UiRect::Fill(16), UiPalette::white, "Check"));
    *buttonOut = card;
    return mark;
}

// Fills day and night through CityCard before the loop below uses them. The marks go to the
// controller, which needs them to point out the chosen city.
void BuildEnvironmentChoice(GameObject* page, VehicleSelection& garage,
                            const engine::Ref<VehicleSelection>& g) {
    engine::Image* panel =
        Hidden(UiFactory::Dialog(page, "EnvironmentPanel", "Choose the city", {1180, 760}));
    GameObject* p = panel->gameObject();
    engine::Button* day = nullptr;
    engine::Button* night = nullptr;
    garage.dayMark = CityCard(p, "DayButton", "Day", -250, false, &day);
    garage.nightMark = CityCard(p, "NightButton", "Night", 250, true, &night);
    // The number beside each button is the environment passed on by its click: 0 for day, 1 for
    // night. Both are captured by value, since the pairs are gone once the loop ends.
    for (auto [button, env] : {std::pair{day, 0}, std::pair{night, 1}})
        OnClick(button, [g, env] {
            // A static call, so the choice is recorded even when the Ref is empty. It comes before
            // the dialog is shown again, so that the dialog can reflect the new choice.
            VehicleSelection::SelectEnvironment(env);
            if (g) g->ShowEnvironmentChoice();
        });
    // Picking a card only selects the city; this button is the one that goes on with it.
    Wire(UiFactory::MakeButton(p, "DriveButton", "Drive", UiRect::At(UiAnchor::Bottom, {0, 36}, {480, 120})),
         g, &VehicleSelection::EnvironmentSelect);
    Wire(CloseButton(panel, "CloseEnvironmentButton"), g, &VehicleSelection::CloseEnvironmentChoice);
    garage.environmentPanel = DialogRoot(panel);
}

}  // namespace

// The showroom views: the opening three-quarter view, the side, and a low look at
// the wheels that holds still (the camera stops turning by itself there).
void BuildViews(GameObject* page, CameraRotate* camera) {
    engine::Ref<CameraRotate> cam(camera);
    struct View {
        const char* name;
        const char* label;
        void (CameraRotate::*preset)();
    };
    const View views[] = {{"ViewFrontButton", "Front", &CameraRotate::SetMianPos},
                          {"ViewSideButton", "Side", &CameraRotate::SetBodyPaintPos},
                          {"ViewWheelsButton", "Wheels", &CameraRotate::SetRimPos}};
    // Starts two steps of 210 to the left of the right margin, which puts the buttons at -460,
    // -250 and -40. At a width of 190 this leaves 20 between them, and a fourth view would need a
    // third step here.
    float x = -40.0f - 2 * 210.0f;
    for (const View& v : views) {
        // Copied out so that the handler holds the method pointer itself and not a reference into
        // the local array.
        auto preset = v.preset;
        OnClick(UiFactory::MakeButton(page, v.name, v.label,
                                      UiRect::At(UiAnchor::BottomRight, {x, 200}, {190, 84}),
                                      ButtonStyle::Secondary),
                [cam, preset] {
                    if (cam) (cam.get()->*preset)();
                });
        x += 210.0f;
    }
}

engine::GameObject* BuildGaragePage(engine::GameObject* canvas, const MenuPageHooks& hooks) {
    auto* page = UiFactory::Node(canvas, "GaragePage", UiRect::Fill())->gameObject();
    // Hidden before anything is added: the controller wakes when the page first shows.
    page->SetActive(false);

    GarageShowroom showroom = BuildGarageShowroom();
    auto* garage = page->AddComponent<VehicleSelection>();
    engine::Ref<VehicleSelection> g(garage);
    // The displays are created in index order, one for each of TaxiTemplates::kCount vehicles, and
    // both tables have the same size, so one index picks the vehicle, its price and its video
    // count. Keep the three in step.
    garage->vehicles = showroom.displays;
    garage->showroom = showroom.root;
    garage->prices.assign(std::begin(kPrices), std::end(kPrices));
    garage->CountUnlock.assign(std::begin(kCountUnlock), std::end(kCountUnlock));
    garage->upVal = kLift;
    // The page does not know the other menu pages; leaving it, opening the store and refreshing
    // the header all go through these hooks from the caller.
    garage->onBack = hooks.openModePage;
    garage->onOpenStore = hooks.openVideoStore;
    garage->onCoinsChanged = hooks.refreshHeader;

    // Comes first, so that the widgets added after it lie on top and take their own presses.
    DragArea(page, showroom.camera);
    BuildSpecs(page, *garage);
    BuildHeader(page, *garage, g);
    BuildBuyGroup(page, *garage, g);
    BuildViews(page, showroom.camera);
    // A promotion panel at the left, between the back button and the specification bars.
    AddPromoPanel<GameLink4Handler>(page, "GameLink4", "CarSelection",
                                    engine::UiRect::At(engine::UiAnchor::Left, {40, 40}, kPromoPanelSize));
    // The dialogs come last, to lie over the widgets of the page when they are shown.
    BuildNotEnoughCash(page, *garage, g);
    BuildUnlockPanel(page, *garage, g);
    BuildEnvironmentChoice(page, *garage, g);
    return page;
}

}  // namespace content
