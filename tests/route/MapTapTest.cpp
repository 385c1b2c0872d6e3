// Taps on the map view retarget the route line through the map camera and the
// marker layers.
#include "RouteFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/taxi/CustomerDestinationTarget.h"
#include "game/taxi/DrawMapPath.h"
#include "game/taxi/MapPositions.h"
#include "game/taxi/ServiceStationNumber.h"

namespace {

// A layer index, not a mask; the fixture shifts it to get the mask, 1 << 9 = 512.
constexpr int kMarkerLayer = 9;

// Fixture with four markers around the origin, one for each outcome of a tap. No road is built, so
// the tests check the drawer's target and not the line.
class MapTap : public RouteFixture {
protected:
    void SetUp() override {
        RouteFixture::SetUp();
        game->AddService(std::make_unique<engine::InputService>());
        game->AddService(std::make_unique<engine::PhysicsWorld>());
        // A fixed size keeps the projected tap positions the same on any machine.
        engine::Screen::SetSize(800, 600);

        // The map camera looks straight down on the markers.
        engine::GameObject* camObject = Place("MapCamera", {0, 60, 0});
        // A pitch of 90 degrees turns the forward axis from +z to straight down.
        camObject->transform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
        camera = camObject->AddComponent<engine::Camera>();

        map = Place("Map", {})->AddComponent<MapPositions>();
        map->cam = camera;
        map->_layer = 1 << kMarkerLayer;
        // The stations stand about 100 m away and have no collider, so a tap cannot hit one
        // directly; they are reached through a marker's number.
        for (int i = 0; i < 4; ++i) stations[i] = Place("Station", {100.0f + i, 0, 0})->transform();
        map->serviceStation1 = stations[0];
        map->serviceStation2 = stations[1];
        map->serviceStation3 = stations[2];
        map->serviceStation4 = stations[3];

        drawer = Place("Route", {})->AddComponent<DrawMapPath>();
        original = Place("Destination", {50, 0, 50})->transform();
        drawer->Target = original;
        reachPoint = Place("ReachPoint", {70, 0, 70})->transform();

        // Number 3 means serviceStation3, which is stations[2] in the array.
        Marker({10, 0, 10}, kMarkerLayer)->AddComponent<ServiceStationNumber>()->stationNo = 3;
        Marker({-10, 0, 10}, kMarkerLayer)->AddComponent<CustomerDestinationTarget>()->target = reachPoint;
        // A station marker outside the tappable layers.
        Marker({-10, 0, -10}, 2)->AddComponent<ServiceStationNumber>()->stationNo = 1;
        // A tappable object that is neither kind of marker.
        Marker({10, 0, -10}, kMarkerLayer);
        Frames(1);
    }

    static engine::GameObject* Marker(engine::Vector3 at, int layer) {
        engine::GameObject* m = Place("Marker", at);
        m->SetLayer(layer);
        // Gives the tap something to hit. Boxes are 4 m wide and their centres 20 m apart, so a
        // tap at a centre meets a single marker.
        m->AddComponent<engine::BoxCollider>()->SetSize({4, 1, 4});
        return m;
    }

    // Projects the world point through the map camera and drops the depth. The frame between press
    // and release makes them separate input events.
    void TapAt(engine::Vector3 world) {
        const engine::Vector3 s = camera->WorldToScreenPoint(world);
        engine::Input::InjectPointerDown(0, {s.x, s.y});
        Frames(1);
        engine::Input::InjectPointerUp(0, {s.x, s.y});
        Frames(1);
    }

    engine::Camera* camera = nullptr;
    MapPositions* map = nullptr;
    DrawMapPath* drawer = nullptr;
    engine::Transform* stations[4] = {};
    engine::Transform* original = nullptr;
    engine::Transform* reachPoint = nullptr;
};

TEST_F(MapTap, ATapRetargetsTheLineOnlyForMarkersOnTheTappableLayers) {
    struct Case {
        const char* what;
        engine::Vector3 tap;
        int expected;  // 0..3 a station, 4 the reach point, -1 unchanged
    } cases[] = {
        {"service station 3", {10, 0, 10}, 2},
        {"destination marker", {-10, 0, 10}, 4},
        {"marker on another layer", {-10, 0, -10}, -1},
        {"object without a marker", {10, 0, -10}, -1},
        {"empty ground", {25, 0, 25}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores the target before each case; otherwise the reach point chosen by the second
        // case would remain and the unchanged cases would fail.
        drawer->Target = original;
        TapAt(c.tap);
        engine::Transform* expected =
            c.expected < 0 ? original : (c.expected == 4 ? reachPoint : stations[c.expected]);
        EXPECT_EQ(drawer->Target.get(), expected);
    }
}

TEST_F(MapTap, ServiceStationTakesNumbersOneToFourOnly) {
    // Values just outside the range on both sides, and a negative one, must leave the target as it
    // was.
    for (int n : {0, 5, -1}) {
        map->ServiceStation(n);
        EXPECT_EQ(drawer->Target.get(), original) << n;
    }
    for (int n = 1; n <= 4; ++n) {
        map->ServiceStation(n);
        EXPECT_EQ(drawer->Target.get(), stations[n - 1]) << n;
    }
}

TEST_F(MapTap, WithoutATaxiOrACameraATapDoesNothing) {
    engine::Destroy(drawer->gameObject());
    // Destruction takes effect during the frame, and the published instance is empty afterwards.
    Frames(1);
    ASSERT_FALSE(DrawMapPath::_instance);
    TapAt({10, 0, 10});
    // With no drawer there is nothing to compare, so getting past these calls is the check.
    map->ServiceStation(3);

    // A live drawer is needed again, so that an unchanged target can be put down to the missing
    // camera.
    auto* drawer2 = Place("Route2", {})->AddComponent<DrawMapPath>();
    drawer2->Target = original;
    map->cam = nullptr;
    TapAt({10, 0, 10});
    EXPECT_EQ(drawer2->Target.get(), original);
}

}  // namespace
