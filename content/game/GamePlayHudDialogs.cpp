/*
 * Assembles each dialog in the same way: Screen makes the titled panel, widgets are added to that
 * panel, and DialogRoot gives the object that is stored in the controller and hidden as a whole.
 * Presses leave by different routes: ride and station buttons call the controller, the VIP button
 * calls SpawnHandler, the offer's buttons call the FreeVehicleManager on the offer's root, and the
 * notices and the store panel hide themselves. Whatever a callback calls is tested first, so a
 * press whose target is gone does nothing.
 */
#include "content/game/GamePlayHudParts.h"

#include <functional>

#include "content/game/UiKit.h"
#include "content/templates/TaxiTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/menu/VehicleSpecs.h"
#include "game/taxi/ClientPanel.h"
#include "game/taxi/FreeVehicleManager.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/SpawnHandler.h"

// The gameplay HUD's dialogs: the ride request and VIP panels, the refuel, repair and
// notice dialogs at the stations, the coin store and the free-vehicle offer.
namespace content::gameplay_hud {
namespace {

// A station dialog: an icon, a line of text, "pay with coins" and "watch a
// video" buttons and a close button; returns the coins button's price label.
engine::Text* StationDialog(GameObject* hud, const std::string& name, const std::string& title,
                            const std::string& icon, const std::string& text, const std::string& buttonPrefix,
                            GameObject** root, std::function<void()> onCoins, std::function<void()> onVideo,
                            std::function<void()> onClose) {
    // The panel holds the content, while the root handed back through the out-parameter is what
    // gets shown and hidden. That pointer is written without a test, so the caller must pass a
    // valid one.
    engine::Image* panel = Screen(hud, name, title, {940, 620});
    GameObject* p = panel->gameObject();
    NoHit(UiFactory::Icon(p, "Circle", UiRect::Center({140, 140}, {0, 95}), UiPalette::hudBadge, "IconBack"));
    NoHit(UiFactory::Icon(p, icon, UiRect::Center({84, 84}, {0, 95}), UiPalette::taxiYellow, "Icon"));
    Body(p, text, {820, 100}, {0, -20});
    // The prefix keeps object names distinct between stations: "Fuel" gives FuelCoinsButton,
    // FuelVideoButton and FuelCloseButton. "-0" only fills the label until a real price is written
    // through the returned pointer. The two buttons are 380 wide and centred at -210 and 210, so
    // their inner edges lie at -20 and 20, a gap of 40.
    IconLabelButtonParts coins = IconLabelButton(p, buttonPrefix + "CoinsButton", "Coin", "-0",
                                                 UiRect::At(UiAnchor::Bottom, {-210, 44}, {380, 120}));
    OnClick(coins.button, std::move(onCoins));
    IconLabelButtonParts video =
        IconLabelButton(p, buttonPrefix + "VideoButton", "Video", "Free",
                        UiRect::At(UiAnchor::Bottom, {210, 44}, {380, 120}), ButtonStyle::Success);
    // The video button's label keeps its fixed "Free" text, so no pointer to it is returned.
    OnClick(video.button, std::move(onVideo));
    OnClick(CloseButton(panel, buttonPrefix + "CloseButton"), std::move(onClose));
    *root = DialogRoot(panel);
    return coins.label;
}

// A small notice with an icon, a line of text and one OK button that closes it.
GameObject* NoticeDialog(GameObject* hud, const std::string& name, const std::string& title,
                         const std::string& icon, const std::string& text, const std::string& okName) {
    // Needs no controller: the only action is closing, which the OK callback does on the dialog's
    // own root. The root is therefore fetched before the button is wired.
    engine::Image* panel = Screen(hud, name, title, {800, 540}, UiPalette::accentGreen);
    GameObject* p = panel->gameObject();
    NoHit(UiFactory::Icon(p, "Circle", UiRect::Center({110, 110}, {0, 70}), UiPalette::accentGreen,
                          "IconBack"));
    NoHit(UiFactory::Icon(p, icon, UiRect::Center({64, 64}, {0, 70}), UiPalette::white, "Icon"));
    Body(p, text, {700, 70}, {0, -45});
    GameObject* root = DialogRoot(panel);
    engine::Ref<GameObject> r(root);
    OnClick(UiFactory::MakeButton(p, okName, "OK", UiRect::At(UiAnchor::Bottom, {0, 40}, {320, 110})), [r] {
        if (r) r->SetActive(false);
    });
    return root;
}

// A side view of the offered rickshaw: green body with a short nose, yellow
// canopy on two posts, a small front wheel and a big rear one.
void RickshawPicture(GameObject* parent, Vector2 at) {
    // The picture is a 380 by 230 box centred on the given point, and its parts are anchored to
    // the box's edges, so moving the point moves the whole drawing. Later parts are laid over
    // earlier ones, which is why the seat follows the body and the wheels come last.
    GameObject* pic = UiFactory::Node(parent, "Rickshaw", UiRect::Center({380, 230}, at))->gameObject();
    const Color green = Color::Hex(0x2FA84F), yellow = UiPalette::taxiYellow, tyre = Color::Hex(0x2B2F36);
    auto part = [pic](const char* name, UiAnchor a, Vector2 pos, Vector2 size, Color c) {
        return NoHit(UiFactory::Panel(pic, UiRect::At(a, pos, size), c, name));
    };
    part("Canopy", UiAnchor::Top, {20, 0}, {300, 56}, yellow);
    part("FrontPost", UiAnchor::Top, {-104, -40}, {14, 100}, tyre);
    part("RearPost", UiAnchor::Top, {150, -40}, {14, 100}, tyre);
    part("Nose", UiAnchor::BottomLeft, {0, 34}, {130, 96}, green);
    part("Body", UiAnchor::BottomRight, {-10, 34}, {270, 112}, green);
    part("Seat", UiAnchor::BottomRight, {-40, 120}, {120, 44}, Color::Hex(0x7A4A2A));
    NoHit(UiFactory::Icon(pic, "Circle", UiRect::At(UiAnchor::BottomLeft, {8, 90}, {30, 30}),
                          Color::Hex(0xFFF4C2), "Headlight"));
    // The hub is 0.4 of the tyre's size and raised by 0.3 of it, which centres it at any size. For
    // the front wheel of 70 the hub is 28 wide and starts at 21, so its middle is at 35, half of
    // 70.
    auto wheel = [pic, tyre](float x, float size) {
        NoHit(UiFactory::Icon(pic, "Circle", UiRect::At(UiAnchor::Bottom, {x, 0}, {size, size}), tyre,
                              "Wheel"));
        NoHit(UiFactory::Icon(pic, "Circle",
                              UiRect::At(UiAnchor::Bottom, {x, size * 0.3f}, {size * 0.4f, size * 0.4f}),
                              Color::Hex(0xC9CDD3), "Hub"));
    };
    wheel(-120, 70);
    wheel(110, 84);
}

}  // namespace

// The request panel of a new ride and the VIP notice.
void BuildRequestPanels(GameObject* hud, GamePlayScript& game) {
    engine::Ref<GamePlayScript> g(&game);
    engine::Image* panel = Screen(hud, "ClientPanel", "New customer", {1000, 660});
    GameObject* p = panel->gameObject();
    // The component goes on the root, not on the inner panel, so it belongs to the object that the
    // controller is given as clientPanelObject below.
    auto* client = DialogRoot(panel)->AddComponent<ClientPanel>();
    NoHit(UiFactory::Icon(p, "Circle", UiRect::Center({170, 170}, {-330, 100}), UiPalette::secondary,
                          "FaceBack"));
    NoHit(UiFactory::Icon(p, "FaceHappy", UiRect::Center({140, 140}, {-330, 100}), Color::white(), "Face"));
    client->clientName = UiFactory::Label(p, "Customer", UiRect::Center({600, 80}, {90, 130}), 52,
                                          UiPalette::ink, TextAnchor::MiddleLeft, true, "ClientName");
    client->clientType =
        UiFactory::Label(p, "Passenger", UiRect::Center({600, 60}, {90, 65}), UiFontSizes::body,
                         UiPalette::inkSoft, TextAnchor::MiddleLeft, false, "ClientType");
    // The rule this customer cares about; the panel shows one of the two.
    auto rule = [p](const std::string& name, const std::string& text) {
        // Both rule boxes take the same rectangle and would cover each other if shown together, so
        // each one starts inactive. The round mark spans 24 to 84 from the left edge and the text
        // starts at 110, clear of it.
        engine::Image* box = NoHit(
            UiFactory::Panel(p, UiRect::Center({860, 100}, {0, -60}), Color::Hex(0xE5413B, 0.12f), name));
        NoHit(UiFactory::Icon(box->gameObject(), "Circle", UiRect::At(UiAnchor::Left, {24, 0}, {60, 60}),
                              UiPalette::accentRed, "Mark"));
        UiFactory::Label(box->gameObject(), "!", UiRect::At(UiAnchor::Left, {24, 0}, {60, 60}),
                         UiFontSizes::body, UiPalette::white, TextAnchor::MiddleCenter, true, "MarkText");
        UiFactory::Label(box->gameObject(), text, UiRect::At(UiAnchor::Left, {110, 0}, {730, 90}),
                         UiFontSizes::body, UiPalette::accentRed, TextAnchor::MiddleLeft, true, "Text");
        box->gameObject()->SetActive(false);
        return box->gameObject();
    };
    client->Overspeed = rule("Overspeed", "Please don't drive too fast!");
    client->redlight = rule("RedLight", "Please stop at red lights!");
    OnClick(UiFactory::MakeButton(p, "ClientPanelOkButton", "Let's go!",
                                  UiRect::At(UiAnchor::Bottom, {0, 44}, {440, 120})),
            [g] {
                if (g) g->OK_ButtonPressedClientPanel();
            });
    // DialogRoot is asked about the same panel a second time and is expected to give the same
    // root, the one that carries ClientPanel.
    game.clientPanelObject = DialogRoot(panel);

    engine::Image* vip = Screen(hud, "VipCarPanel", "VIP customer", {900, 560}, UiPalette::accentBlue);
    NoHit(UiFactory::Icon(vip->gameObject(), "Circle", UiRect::Center({110, 110}, {0, 75}),
                          UiPalette::accentBlue, "IconBack"));
    NoHit(UiFactory::Icon(vip->gameObject(), "Star", UiRect::Center({64, 64}, {0, 75}), UiPalette::white,
                          "Icon"));
    Body(vip->gameObject(), "This customer only rides in a luxury car. Find another fare for now!",
         {760, 100}, {0, -45});
    OnClick(UiFactory::MakeButton(vip->gameObject(), "VipCloseButton", "OK",
                                  UiRect::At(UiAnchor::Bottom, {0, 44}, {360, 110})),
            [] {
                // The instance is looked up at the press, not while the HUD is built, so
                // SpawnHandler may come into being later. With no instance the press does nothing
                // and the panel stays open.
                if (SpawnHandler::instance) SpawnHandler::instance->CrossClickVipCarPanel();
            });
    game.VipCarPanel = DialogRoot(vip);
}

// Each station gets two dialogs: one that offers the service for coins or a video, and a notice
// for when there is nothing to do. The controller receives the roots and also the two price
// labels.
void BuildStationDialogs(GameObject* hud, GamePlayScript& game) {
    engine::Ref<GamePlayScript> g(&game);
    GameObject* root = nullptr;
    // The three callbacks have the same type and are told apart only by order: coins, video,
    // close. Swapping two would still compile.
    game.fuelPrice = StationDialog(
        hud, "FuelPanel", "Refuel", "Fuel", "Fill up the tank to keep driving.", "Fuel", &root,
        [g] {
            if (g) g->FuelFillOnCoins();
        },
        [g] {
            if (g) g->WatchVideoToFillFuelCar();
        },
        [g] {
            if (g) g->CrossClickedFuelDialouge();
        });
    // The local root is reused by the repair dialog below, so it has to be copied out before the
    // next StationDialog call overwrites it.
    game.FuelPanel = root;
    game.FullFuelPanel = NoticeDialog(hud, "FullFuelPanel", "Tank full", "Check",
                                      "Your tank is already full.", "FullFuelOkButton");

    game.repairPrice = StationDialog(
        hud, "DemagePanel", "Repair", "Wrench", "Fix the dents to keep your taxi on the road.", "Repair",
        &root,
        [g] {
            if (g) g->RepairCarOnCoins();
        },
        [g] {
            if (g) g->WatchVideoToRepairCar();
        },
        [g] {
            if (g) g->CrossClickedRepairDialouge();
        });
    game.DemagePanel = root;
    game.CarUptoDatePanel = NoticeDialog(hud, "CarUptoDatePanel", "All good!", "Check",
                                         "Your taxi needs no repair.", "UpToDateOkButton");
}

// Stands in for the coin store until it exists: tells the player how to earn coins.
void BuildStorePanel(GameObject* hud, GamePlayScript& game) {
    engine::Image* panel = Screen(hud, "StorePanel", "Not enough coins", {860, 540});
    GameObject* p = panel->gameObject();
    NoHit(UiFactory::Icon(p, "Coin", UiRect::Center({120, 120}, {0, 85})));
    Body(p, "Deliver customers and pick up coins on the road to earn more.", {760, 100}, {0, -40});
    GameObject* root = DialogRoot(panel);
    engine::Ref<GameObject> r(root);
    // OK hides this panel alone, so a station dialog open beneath it is left as it was.
    OnClick(
        UiFactory::MakeButton(p, "StoreCloseButton", "OK", UiRect::At(UiAnchor::Bottom, {0, 40}, {320, 110})),
        [r] {
            if (r) r->SetActive(false);
        });
    game.StorePanel = root;
}

// The free-vehicle offer sits on a canvas of its own: the game hides the HUD
// canvas while the offer is up.
void BuildFreeVehicleOffer(GamePlayScript& game) {
    GameObject* canvas = UiFactory::CreateCanvas("FreeRickshwaCanvas", 10)->gameObject();
    engine::Image* panel =
        Screen(canvas, "FreeRickshwaOffer", "Free rickshaw!", {900, 700}, Color::Hex(0x2FA84F));
    GameObject* p = panel->gameObject();
    GameObject* root = DialogRoot(panel);
    auto* offer = root->AddComponent<FreeVehicleManager>();
    // Each rickshaw gets its own visual, and all of them fill the panel with the same picture in
    // the same place; they differ in object name and label. Indexes 3 and 5, for example, would
    // give Offer3 and Offer5. With no indexes the offer is still built, with its text and buttons
    // but no picture.
    for (int vehicle : TaxiTemplates::RickshawIndices()) {
        GameObject* visual =
            UiFactory::Node(p, "Offer" + std::to_string(vehicle), UiRect::Fill())->gameObject();
        RickshawPicture(visual, {0, 95});
        const auto& specs = VehicleSpecification::Garage().vehicleSpecs;
        // An index beyond the garage's list gets a picture but no name label. The cast covers
        // negative values as well: -1 becomes a huge unsigned number and fails the test.
        if (static_cast<size_t>(vehicle) < specs.size())
            UiFactory::Label(visual, specs[static_cast<size_t>(vehicle)].VehicleType,
                             UiRect::Center({700, 60}, {0, -45}), UiFontSizes::body, UiPalette::ink,
                             TextAnchor::MiddleCenter, true, "OfferName");
        // The two lists run in parallel: entry i of AllRickshwa is the visual for the vehicle
        // index in entry i of RickshwaNumber. Both grow in every pass, even when the label was
        // skipped, so they stay aligned.
        offer->AllRickshwa.emplace_back(visual);
        offer->RickshwaNumber.push_back(vehicle);
    }
    Body(p, "Thanks for all your rides! Watch a video and this rickshaw is yours.", {800, 110}, {0, -128});
    // The buttons act on the offer component rather than the controller, so what a video or a
    // refusal leads to is decided in FreeVehicleManager.
    engine::Ref<FreeVehicleManager> o(offer);
    OnClick(IconLabelButton(p, "WatchVideoForRickshawButton", "Video", "Get it",
                            UiRect::At(UiAnchor::Bottom, {-200, 40}, {360, 110}), ButtonStyle::Success)
                .button,
            [o] {
                if (o) o->ShowVideo();
            });
    OnClick(
        UiFactory::MakeButton(p, "OfferCloseButton", "No thanks",
                              UiRect::At(UiAnchor::Bottom, {200, 40}, {360, 110}), ButtonStyle::Secondary),
        [o] {
            if (o) o->Close();
        });
    // The controller gets the dialog's root, not the canvas, so hiding the offer through it leaves
    // the canvas object itself active.
    game.FreeRickshwa = root;
}

}  // namespace content::gameplay_hud
