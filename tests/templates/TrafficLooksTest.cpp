/*
 * Checks the cars, bikes and pedestrians that traffic spawns, then how a pedestrian is drawn at a
 * distance. The component tests instantiate each template in a bare Engine and look at tags,
 * bodies, colliders and the links between parts. Another test spawns each car twice and compares
 * the two, and one confirms that the traffic manager receives these same lists. The last test
 * needs a working offscreen renderer, because it reads the draw statistics after real frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/templates/TrafficLooks.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderService.h"
#include "engine/traffic/BikeComponents.h"
#include "engine/traffic/Biker.h"
#include "engine/traffic/CharacterAIControl.h"
#include "engine/traffic/DestroyGameObject.h"
#include "engine/traffic/ThirdPersonCharacter.h"
#include "engine/traffic/TrafficBike.h"
#include "engine/traffic/TrafficManager.h"
#include "engine/traffic/TrafficVehicle.h"
#include "engine/traffic/WheelsRotation.h"

namespace {

using namespace engine;
using content::TrafficLooks;

// True only if the object has a Rigidbody and it is kinematic, so one check covers both a missing
// body and a wrongly configured one.
bool Kinematic(GameObject* go) {
    auto* rb = go->GetComponent<Rigidbody>();
    return rb && rb->isKinematic();
}

TEST(TrafficLooks, CarsCarryTheKitComponents) {
    Engine engine;
    ASSERT_GE(TrafficLooks::Cars().size(), 6u);
    for (const TemplateRef& t : TrafficLooks::Cars()) {
        SCOPED_TRACE(t->name);
        GameObject* car = Instantiate(t);
        EXPECT_EQ(car->tag(), "Vehicle");
        EXPECT_TRUE(Kinematic(car));
        auto* box = car->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        // The box's z size is the car's length, as vehicles face along z.
        EXPECT_GT(box->size().z, 3.0f);
        EXPECT_GT(box->size().y, 1.0f);
        ASSERT_NE(car->GetComponent<TrafficVehicle>(), nullptr);
        ASSERT_NE(car->GetComponent<WheelsRotation>(), nullptr);
        EXPECT_EQ(car->GetComponent<WheelsRotation>()->wheels.size(), 4u);
        ASSERT_NE(car->GetComponent<DestroyGameObject>(), nullptr);
        // DestroyGameObject is shared by several kinds of traffic, and its flags tell them apart:
        // cars set vehicle, while pedestrians set human.
        EXPECT_TRUE(car->GetComponent<DestroyGameObject>()->vehicle);
        EXPECT_EQ(car->transform()->Find("Cabin")->Find("RoofSign"), nullptr);  // only taxis wear the sign
    }
}

// Later spawns reuse the first spawn's meshes and must come out looking the same.
TEST(TrafficLooks, RepeatSpawnsMatchTheFirst) {
    Engine engine;
    for (const TemplateRef& t : TrafficLooks::Cars()) {
        SCOPED_TRACE(t->name);
        GameObject* a = Instantiate(t);
        GameObject* b = Instantiate(t);
        auto ra = a->GetComponentsInChildren<MeshRenderer>(true),
             rb = b->GetComponentsInChildren<MeshRenderer>(true);
        // The loop below indexes both lists together, so their sizes must match first.
        ASSERT_EQ(ra.size(), rb.size());
        ASSERT_GE(ra.size(), 6u);  // body, cabin and a tyre per wheel at least
        for (size_t i = 0; i < ra.size(); ++i) {
            // The mesh itself must be shared between the two spawns, not merely have the same
            // shape.
            EXPECT_EQ(ra[i]->mesh(), rb[i]->mesh());
            // Comparing the parents' names shows that part i hangs from the same place in both
            // cars; a shared mesh on the wrong parent would otherwise pass.
            EXPECT_EQ(ra[i]->transform()->parent()->name(), rb[i]->transform()->parent()->name());
        }
    }
}

TEST(TrafficLooks, BikesCarryARiggedRider) {
    Engine engine;
    ASSERT_GE(TrafficLooks::Bikes().size(), 2u);
    for (const TemplateRef& t : TrafficLooks::Bikes()) {
        SCOPED_TRACE(t->name);
        GameObject* bike = Instantiate(t);
        EXPECT_EQ(bike->tag(), "Bcycle");
        EXPECT_TRUE(Kinematic(bike));
        ASSERT_NE(bike->GetComponent<TrafficBike>(), nullptr);
        ASSERT_NE(bike->GetComponent<WheelsRotation>(), nullptr);
        EXPECT_EQ(bike->GetComponent<WheelsRotation>()->wheels.size(), 2u);
        ASSERT_NE(bike->GetComponent<DestroyGameObject>(), nullptr);
        auto* comps = bike->GetComponent<BikeComponents>();
        ASSERT_NE(comps, nullptr);
        // The rider is reached through the bike's own driver reference, so this also proves that
        // the link is resolved on the spawned copy.
        ASSERT_TRUE(comps->driver);
        GameObject* rider = comps->driver.get();
        EXPECT_NE(rider->GetComponent<Biker>(), nullptr);
        EXPECT_TRUE(Kinematic(rider));
        ASSERT_NE(rider->GetComponent<Animator>(), nullptr);
        EXPECT_NE(rider->GetComponent<Animator>()->GetBoneTransform(HumanBone::Head), nullptr);
        // forcePoint must be this rider's own Rigidbody, not just any body that happens to be set.
        EXPECT_EQ(comps->forcePoint.get(), rider->GetComponent<Rigidbody>());
    }
}

// Unlike the waiting customers, pedestrians must come out with CharacterAIControl and
// ThirdPersonCharacter already enabled.
TEST(TrafficLooks, PedestriansWalkWithTheirAiOn) {
    Engine engine;
    ASSERT_GE(TrafficLooks::Pedestrians().size(), 8u);
    for (const TemplateRef& t : TrafficLooks::Pedestrians()) {
        SCOPED_TRACE(t->name);
        GameObject* p = Instantiate(t);
        EXPECT_EQ(p->tag(), "People");
        EXPECT_TRUE(Kinematic(p));
        ASSERT_NE(p->GetComponent<CapsuleCollider>(), nullptr);
        ASSERT_NE(p->GetComponent<NavMeshAgent>(), nullptr);
        auto* anim = p->GetComponentInChildren<Animator>();
        ASSERT_NE(anim, nullptr);
        EXPECT_TRUE(anim->HasState("walk"));
        ASSERT_NE(p->GetComponent<CharacterAIControl>(), nullptr);
        ASSERT_NE(p->GetComponent<ThirdPersonCharacter>(), nullptr);
        EXPECT_TRUE(p->GetComponent<CharacterAIControl>()->enabled());
        EXPECT_TRUE(p->GetComponent<ThirdPersonCharacter>()->enabled());
        ASSERT_NE(p->GetComponent<DestroyGameObject>(), nullptr);
        EXPECT_TRUE(p->GetComponent<DestroyGameObject>()->human);
    }
}

TEST(TrafficLooks, FillsTheManagersLists) {
    Engine engine;
    GameObject* go = GameObject::Create("Traffic");
    auto* manager = go->AddComponent<TrafficManager>();
    content::UseTemplatesForTraffic(*manager);
    // Whole lists are compared, so a missing, extra or misplaced template fails as well as a wrong
    // one.
    EXPECT_EQ(manager->vehicleTemplates, TrafficLooks::Cars());
    EXPECT_EQ(manager->bikeTemplates, TrafficLooks::Bikes());
    EXPECT_EQ(manager->humanTemplates, TrafficLooks::Pedestrians());
}

TEST(TrafficLooks, FarPedestriansDrawSimplerPartsAndTheFarthestNone) {
    // One pedestrian seen at the default level from 8 m, from 60 m (past the far-look
    // distance) and from 200 m (past the cull distance): every part is drawn near and
    // far, far with a fraction of the triangles; beyond the cull distance none is.
    Engine engine;
    auto* rs = engine.AddService(std::make_unique<RenderService>(
        RenderOptions{.backend = RenderBackend::Headless, .width = 320, .height = 180, .quality = 2}));
    // A machine without offscreen rendering reports this test as skipped, with the reason, rather
    // than failed.
    if (rs->backend() != RenderBackend::Headless) GTEST_SKIP() << "no offscreen GL: " << rs->failure();
    GameObject::Create("Sun")->AddComponent<Light>();
    Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    // The view from 200 m expects zero triangles, so the scene must contain nothing drawable
    // except the pedestrian.
    cam->clearFlags = CameraClearFlags::SolidColor;
    GameObject* p = Instantiate(TrafficLooks::Pedestrians().front());
    p->transform()->SetPosition({0, 0, 0});
    // The number of renderers on the spawned pedestrian is the yardstick for the visible counts
    // below.
    const int parts = static_cast<int>(p->GetComponentsInChildren<MeshRenderer>().size());
    ASSERT_GE(parts, 15);
    // Places the camera at the given distance, draws one frame and returns that frame's visible
    // renderer and triangle counts. The statistics are read after the frame because they describe
    // what was just drawn.
    auto view = [&](float distance) {
        // The angle always covers 2 m above and below the aim point: about 28 degrees from 8 m,
        // 3.8 from 60 m and 1.1 from 200 m. A part therefore drops out because of distance, not
        // because it left the picture.
        cam->fieldOfView = 2 * std::atan(2.0f / distance) * Mathf::Rad2Deg;  // the whole person in view
        cam->transform()->SetPosition({0, 1, -distance});
        // The aim point is 1 m up, level with the camera, so the view covers heights from -1 m to
        // 3 m.
        cam->transform()->LookAt(Vector3{0, 1, 0});
        engine.Frame(1.0 / 60);
        return std::make_pair(rs->stats().visibleRenderers, rs->stats().triangles);
    };
    const auto [nearParts, nearTriangles] = view(8);
    const auto [farParts, farTriangles] = view(60);
    const auto [farthestParts, farthestTriangles] = view(200);
    EXPECT_EQ(nearParts, parts);
    EXPECT_EQ(farParts, parts);
    // Zero triangles would also pass the next check, so this one makes sure that something was
    // really drawn.
    EXPECT_GT(farTriangles, 0u);
    // The far look must use less than a third of the near triangles: 1000 far needs more than 3000
    // near. Multiplying avoids the rounding of an integer division.
    EXPECT_LT(farTriangles * 3, nearTriangles);
    EXPECT_EQ(farthestParts, 0);
    EXPECT_EQ(farthestTriangles, 0u);
}

}  // namespace
