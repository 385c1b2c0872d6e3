// Guidance in the generated day city, through the real gameplay scene: the roof
// arrow faces the waiting customer and then the destination as the taxi moves,
// and a tap on a service station's minimap marker sends the route there.
#include "../game/GameFixture.h"
#include "content/city/CityLayers.h"
#include "content/city/CityLayout.h"
#include "content/city/MinimapBackdrop.h"
#include "content/city/MinimapCamera.h"
#include "engine/anim/AnimationService.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/nav/NavigationService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/taxi/DrawMapPath.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/MapPositions.h"
#include "game/taxi/PlayerTriggerHandler.h"
#include "game/taxi/ServiceStationNumber.h"
#include "game/taxi/SpawnHandler.h"
#include "game/taxi/TargetArrow.h"

#include <cmath>
#include <vector>

namespace {

using engine::Prefs;
using engine::Vector3;

// Fixture that brings up the gameplay scene with a taxi on the road. SetUp finishes with the city
// layout and the taxi's arrow found, so the tests can use both pointers without checking them.
// Both are borrowed from the running scene and are not freed here.
class CityGuidance : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The services are registered before the scene is loaded, so they are already there when
        // the scene's objects start.
        events = game->AddService(std::make_unique<engine::EventSystem>());
        game->AddService(std::make_unique<engine::InputService>());
        game->AddService(std::make_unique<engine::PhysicsWorld>());
        game->AddService(std::make_unique<engine::NavigationService>());
        game->AddService(std::make_unique<engine::AnimationService>());
        Prefs::SetInt("First23", 1);
        game->scenes().LoadSceneNow("CityDay");
        // Waits for a condition rather than a fixed time, since the taxi is selected and activated
        // some frames after the load. The null test comes first because the static is empty until
        // then.
        ASSERT_TRUE(RunUntil(
            [] { return SpawnHandler::Selected_Taxi && SpawnHandler::Selected_Taxi->activeSelf(); }, 10));
        Run(2.5);  // the gameplay is up
        city = content::CityLayout::Current();
        ASSERT_TRUE(city && !city->spots.empty());
        arrow = SpawnHandler::Selected_Taxi->GetComponentInChildren<TargetArrow>();
        ASSERT_NE(arrow, nullptr);
    }

    // Degrees between the arrow's heading and the flat bearing from the arrow to `target`.
    float HeadingError(const Vector3& target) const {
        // Both headings are measured from +z towards +x, with height ignored, so a target above or
        // below the arrow adds no error. With forward (0,0,1) and a target offset of (1,5,1), a is
        // 0, b is 45 degrees and the result is 45.
        const Vector3 f = arrow->transform()->forward();
        const Vector3 to = target - arrow->transform()->position();
        const float a = std::atan2(f.x, f.z), b = std::atan2(to.x, to.z);
        float d = std::fabs(a - b) * 57.29578f;
        // Takes the shorter way round the circle. Headings of 170 and -170 degrees differ by 340
        // as plain numbers, which becomes 20.
        return d > 180 ? 360 - d : d;
    }

    // The arrow can be hidden through its object, a parent or its renderer, so all of these must
    // be on for it to count as shown.
    bool ArrowShown() const {
        auto* look = arrow->GetComponent<engine::MeshRenderer>();
        return arrow->gameObject()->activeInHierarchy() && look && look->enabled();
    }

    engine::EventSystem* events = nullptr;
    const content::CityLayout* city = nullptr;
    TargetArrow* arrow = nullptr;
};

TEST_F(CityGuidance, TheArrowFacesTheWaitingCustomerThenTheDestinationAsTheTaxiMoves) {
    const content::CitySpot& spot = city->spots.front();
    // The offset from lane to spot crossed with up is a horizontal vector at right angles to that
    // offset, so it runs along the lane. It is normalised so that multiplying by 25 moves the taxi
    // 25 metres.
    const Vector3 along = Vector3::Cross(spot.position - spot.lanePoint, Vector3::up()).normalized();
    // Drive by the spot: its customer appears and waits.
    Park(spot.lanePoint + along * 25.0f, along);
    GamePlayScript* g = GamePlayScript::_instance.get();
    // The spot's own customer (a newcomer also has a first customer waiting elsewhere).
    auto spotCustomer = [g, &spot]() -> engine::Transform* {
        // Matches by flat distance, within 3 m of the spot, and skips list entries that are empty.
        // Returns null until the customer has appeared, which lets the wait below poll it.
        for (const auto& c : g->customersList)
            if (c && std::hypot(c->transform()->position().x - spot.position.x,
                                c->transform()->position().z - spot.position.z) < 3.0f)
                return c->transform();
        return nullptr;
    };
    ASSERT_TRUE(RunUntil([&] { return spotCustomer() != nullptr; }, 5));
    engine::Transform* customer = spotCustomer();
    // Gives the arrow a frame to choose its target after the customer has joined the list.
    Frames(1);
    EXPECT_EQ(arrow->CurrentTarget(), customer) << "the nearest waiting customer";

    // Wherever the taxi is and however it faces, one frame later the arrow points at the customer.
    struct Pose {
        float alongMetres;
        Vector3 facing;
    };
    // Covers the customer behind the taxi, ahead of it, behind it again from the other side, and a
    // taxi turned across the lane. An arrow that merely kept its angle relative to the taxi would
    // fail on one of these.
    const Pose poses[] = {
        {25, along}, {-25, along}, {-25, -along}, {18, Vector3::Cross(along, Vector3::up())}};
    for (const Pose& p : poses) {
        Park(spot.lanePoint + along * p.alongMetres, p.facing);
        Frames(1);
        EXPECT_TRUE(ArrowShown()) << p.alongMetres;
        EXPECT_LT(HeadingError(customer->position()), 2.0f)
            << "taxi " << p.alongMetres << " m along the lane";
    }

    // Stopped beside the customer there is nothing to point at.
    Park(spot.lanePoint, along);
    // The flag is static and is raised by the taxi standing at the spot, so the test polls it
    // instead of assuming a number of frames.
    ASSERT_TRUE(RunUntil([] { return PlayerTriggerHandler::pickCustomer; }, 5));
    EXPECT_FALSE(ArrowShown());

    // Seated: the arrow leads to the destination, and keeps doing so as the taxi drives off.
    ASSERT_TRUE(RunUntil([g] { return g->clientPanelObject->activeInHierarchy(); }, 30))
        << "the customer boarded";
    // The panel has to be confirmed before the destination is read; the route's target is then
    // taken as the reference for the arrow.
    ASSERT_TRUE(events->ClickByName("ClientPanelOkButton"));
    engine::Transform* destination = SpawnHandler::instance->mapPath->Target.get();
    ASSERT_NE(destination, nullptr);
    Frames(1);
    EXPECT_EQ(arrow->CurrentTarget(), destination);
    // The taxi now faces the opposite way along the lane, and three distances make the bearing
    // change between checks, so a heading set once at boarding would not pass.
    for (float metres : {0.0f, 30.0f, 60.0f}) {
        Park(spot.lanePoint + along * metres, -along);
        Frames(1);
        EXPECT_TRUE(ArrowShown());
        EXPECT_LT(HeadingError(destination->position()), 2.0f) << metres << " m on";
    }
}

TEST_F(CityGuidance, TheMinimapMarksWaitingCustomersUntilTheyArePickedUp) {
    auto* minimap = engine::FindObjectOfType<content::MinimapCamera>();
    ASSERT_NE(minimap, nullptr);
    // Looks at the direct children of the minimap object and leaves out inactive ones, so a marker
    // that is switched off rather than destroyed also counts as gone.
    auto shownMarkers = [minimap] {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* child : minimap->transform()->children())
            if (child->gameObject()->activeSelf() && child->gameObject()->name() == "CustomerMapMarker")
                out.push_back(child->gameObject());
        return out;
    };
    const content::CitySpot& spot = city->spots.front();
    const Vector3 along = Vector3::Cross(spot.position - spot.lanePoint, Vector3::up()).normalized();
    Park(spot.lanePoint + along * 25.0f, along);
    GamePlayScript* g = GamePlayScript::_instance.get();
    ASSERT_TRUE(RunUntil([g] { return !g->customersList.empty() && g->customersList.front(); }, 5));
    Frames(1);
    const auto markers = shownMarkers();
    // One marker per list entry is required, and the position check below pairs the first marker
    // with the first customer, so it relies on both being in the same order.
    ASSERT_EQ(markers.size(), g->customersList.size());
    const Vector3 customer = g->customersList.front()->transform()->position();
    const Vector3 marker = markers.front()->transform()->position();
    EXPECT_LT(std::hypot(marker.x - customer.x, marker.z - customer.z), 0.1f);
    EXPECT_EQ(markers.front()->layer(), content::city_layers::kMapMarker);
    // Viewport coordinates run from 0 to 1 across the picture. The z test is needed as well,
    // because a point behind a camera can still project into that range.
    const Vector3 vp = minimap->camera()->WorldToViewportPoint(marker);
    EXPECT_TRUE(vp.x > 0 && vp.x < 1 && vp.y > 0 && vp.y < 1 && vp.z > 0) << "drawn by the minimap camera";

    // Stopping level with the spot starts the pick-up; the extra frame after the flag lets the
    // minimap drop its marker.
    Park(spot.lanePoint, along);
    ASSERT_TRUE(RunUntil([] { return PlayerTriggerHandler::pickCustomer; }, 5));
    Frames(1);
    EXPECT_TRUE(shownMarkers().empty()) << "a picked-up customer is no longer waiting";
}

TEST_F(CityGuidance, TheMinimapDrawsTheCityOnceAndThenOnlyItsMapLayerAndTheRoute) {
    namespace layers = content::city_layers;
    auto* minimap = engine::FindObjectOfType<content::MinimapCamera>();
    ASSERT_NE(minimap, nullptr);
    content::MinimapBackdrop* backdrop = minimap->backdrop();
    ASSERT_NE(backdrop, nullptr) << "the city's picture is made once the city is up";
    EXPECT_TRUE(backdrop->Shows(*city));
    const content::CityRect& area = backdrop->area();
    // Two opposite corners are enough, because both areas are rectangles aligned with the x and z
    // axes.
    EXPECT_TRUE(area.Contains(city->playArea.x0, city->playArea.z0) &&
                area.Contains(city->playArea.x1, city->playArea.z1));

    // The picture holds every drawn piece of the merged city; the live minimap draws none of them.
    engine::GameObject* staticRoot = engine::GameObject::Find("StaticGeometry");
    ASSERT_NE(staticRoot, nullptr);
    int drawn = 0;
    // Disabled renderers are passed over since they draw nothing. The count afterwards makes sure
    // the loop has really checked something.
    for (engine::MeshRenderer* r : staticRoot->GetComponentsInChildren<engine::MeshRenderer>())
        if (r->enabled()) {
            ++drawn;
            EXPECT_EQ(r->gameObject()->layer(), layers::kStaticCity) << r->gameObject()->name();
        }
    EXPECT_GT(drawn, 0);
    const uint32_t mask = minimap->camera()->cullingMask;
    // A zero result means the camera skips the layer altogether, so the merged city is not drawn
    // again live.
    EXPECT_EQ(mask & layers::kStaticCityMask, 0u);
    EXPECT_NE(mask & layers::kMapMarkerMask, 0u);
    GamePlayScript* g = GamePlayScript::_instance.get();
    ASSERT_TRUE(g && g->line);
    // The layer is an index while the mask holds one bit per layer, so the index is shifted first:
    // layer 3 becomes 8.
    EXPECT_NE(mask & (1u << g->line->layer()), 0u) << "the route shows on the minimap";

    // With a renderer the bake camera draws one frame and switches itself off.
    auto* render = game->AddService(std::make_unique<engine::RenderService>(
        engine::RenderOptions{.backend = engine::RenderBackend::Headless, .width = 320, .height = 180}));
    // The checks above need no renderer and have already run; the rest needs a real offscreen
    // picture and is skipped where that backend is not available.
    if (render->backend() != engine::RenderBackend::Headless) GTEST_SKIP() << "no offscreen GL";
    engine::Camera* bake = nullptr;
    for (engine::Camera* c : engine::FindObjectsOfType<engine::Camera>())
        if (c->targetTexture == backdrop->texture()) bake = c;
    ASSERT_NE(bake, nullptr);
    EXPECT_TRUE(bake->enabled()) << "no frame has been drawn yet";
    Frames(2);
    EXPECT_FALSE(bake->enabled());
}

TEST_F(CityGuidance, ATapOnAStationMarkerOfTheMinimapRoutesTheLineToThatStation) {
    ASSERT_FALSE(city->serviceStations.empty());
    auto* minimap = engine::FindObjectOfType<content::MinimapCamera>();
    ASSERT_NE(minimap, nullptr);
    auto* taps = minimap->GetComponent<MapPositions>();
    ASSERT_NE(taps, nullptr);
    ASSERT_TRUE(taps->mapImage);
    DrawMapPath* route = DrawMapPath::_instance.get();
    // The tap is checked through this drawer, so the published instance and the one the spawner
    // holds must be the same object.
    ASSERT_EQ(route, SpawnHandler::instance->mapPath.get());

    for (const content::CityStation& station : city->serviceStations) {
        auto* number = station.marker->GetComponent<ServiceStationNumber>();
        ASSERT_NE(number, nullptr) << station.name;
        // Drive near the station so its marker is on the minimap, then tap it there.
        Park(station.lanePoint + Vector3{-40, 0, 0}, Vector3::right());
        Frames(2);
        const Vector3 vp = minimap->camera()->WorldToViewportPoint(station.marker->transform()->position());
        ASSERT_TRUE(vp.x > 0 && vp.x < 1 && vp.y > 0 && vp.y < 1) << station.name << " is on the minimap";
        const engine::ScreenRect shown = taps->mapImage->screenRect();
        // Scales the viewport fraction into the map image's rectangle on the screen. With an image
        // at x 600 and 200 wide, a marker at 0.25 is tapped at 650.
        const engine::Vector2 at{shown.x + vp.x * shown.width, shown.y + vp.y * shown.height};
        engine::Input::InjectPointerDown(0, at);
        // Press and release fall in different frames, so the game sees a held pointer in between.
        Frames(1);
        engine::Input::InjectPointerUp(0, at);
        // The line is recomputed on every third frame, so three frames are needed before its last
        // point can show the new target.
        Frames(3);
        EXPECT_EQ(route->Target.get(), station.object->transform())
            << station.name << " (station " << number->stationNo << ")";
        // The target is the station object itself, but the line stays on the road, so its end is
        // compared with the station's lane point.
        EXPECT_LT(std::hypot(route->line->positions().back().x - station.lanePoint.x,
                             route->line->positions().back().z - station.lanePoint.z),
                  3.0f)
            << "the line ends at " << station.name;
    }

    // A press elsewhere on the screen is not a map tap.
    engine::Transform* last = route->Target.get();
    // The target must survive this press, so the last station chosen in the loop serves as the
    // reference. The point has to lie outside the map image.
    engine::Input::InjectPointerDown(0, {10, 10});
    Frames(1);
    engine::Input::InjectPointerUp(0, {10, 10});
    Frames(1);
    EXPECT_EQ(route->Target.get(), last);
}

}  // namespace
