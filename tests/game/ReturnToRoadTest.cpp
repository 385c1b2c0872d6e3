// A taxi that physics leaves under the road, sunk into it or on a roof of the
// generated day city is put back on the nearest lane, facing along it, at rest; the ride
// goes on and a debug line says where it was.
#include <algorithm>
#include <cmath>

#include "GameFixture.h"
#include "content/city/CityLayout.h"
#include "engine/anim/AnimationService.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavigationService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/EventSystem.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/ReturnToRoad.h"
#include "game/taxi/SpawnHandler.h"

using engine::Vector3;

namespace {

// Distance on the ground from `p` to the nearest lane, and that lane's direction.
float ToNearestLane(const content::CityLayout& city, const Vector3& p, Vector3& along) {
    float best = 1e9f;
    for (const content::CityLaneChain& lane : city.laneChains)
        for (size_t i = 0; i + 1 < lane.points.size(); ++i) {
            Vector3 a = lane.points[i], ab = lane.points[i + 1] - a;
            float t = std::clamp(Vector3::Dot(p - a, ab) / ab.sqrMagnitude(), 0.0f, 1.0f);
            Vector3 d = a + ab * t - p;
            float flat = std::hypot(d.x, d.z);
            if (flat < best) best = flat, along = ab.normalized();
        }
    return best;
}

}  // namespace

class ReturnToRoadTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game->AddService(std::make_unique<engine::EventSystem>());
        game->AddService(std::make_unique<engine::PhysicsWorld>());
        game->AddService(std::make_unique<engine::NavigationService>());
        game->AddService(std::make_unique<engine::AnimationService>());
    }
};

TEST_F(ReturnToRoadTest, StrandedTaxiIsPutBackOnTheNearestLaneWithoutFailingTheRide) {
    engine::Prefs::SetInt("First23", 1);
    game->scenes().LoadSceneNow("CityDay");
    for (int i = 0; i < 600 && !(SpawnHandler::Selected_Taxi && SpawnHandler::Selected_Taxi->activeSelf());
         ++i)
        Frames(1);
    Run(2.5);
    engine::GameObject* taxi = SpawnHandler::Selected_Taxi.get();
    const content::CityLayout* city = content::CityLayout::Current();
    ASSERT_TRUE(taxi && city && !city->buildings.empty());
    ASSERT_TRUE(taxi->GetComponent<ReturnToRoad>());

    const content::CityBuilding& tower = city->buildings.front();
    struct Case {
        const char* name;
        Vector3 at;
    };
    const Vector3 lane = city->laneChains.front().points[1];
    const Case cases[] = {
        {"under the road", lane + Vector3(0.7f, -4.0f, 0.3f)},
        {"half in the road", lane + Vector3(0.7f, -1.0f, 0.3f)},
        {"on a roof", tower.footprint.center(tower.height + 0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Debug::ClearCaptured();
        taxi->transform()->SetPositionAndRotation(c.at, engine::Quaternion::Euler(0, 37, 0));
        taxi->GetComponent<engine::Rigidbody>()->SetVelocity({0, -2, 0});
        Run(1.5);
        const Vector3 p = taxi->transform()->position();
        Vector3 along;
        EXPECT_LT(ToNearestLane(*city, p, along), 0.6f);
        EXPECT_NEAR(p.y, 0.0f, 0.5f);
        EXPECT_GT(std::fabs(Vector3::Dot(taxi->transform()->forward(), along)), 0.95f);
        EXPECT_LT(taxi->GetComponent<engine::Rigidbody>()->velocity().magnitude(), 1.0f);
        EXPECT_TRUE(engine::Debug::Contains("Taxi back on the road"));
        EXPECT_FALSE(GamePlayScript::_instance->failedShown());
    }

    // Driving on the street it stays where it is.
    const int returns = taxi->GetComponent<ReturnToRoad>()->returns();
    Run(3.0);
    EXPECT_EQ(taxi->GetComponent<ReturnToRoad>()->returns(), returns);
}
