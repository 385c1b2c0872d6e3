/*
 * Checks the taxi templates in two ways: by inspecting freshly spawned taxis part by part, and by
 * driving each one in a physics world. The inspection covers the door sets, the spot volume, the
 * wheels and the references that tie the gameplay components to child objects. The drive test
 * builds a small scene from box colliders, applies throttle and compares positions before and
 * after. A further test covers the rickshaw list and how lookups treat indices outside the range.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/templates/TaxiTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleEngineSound.h"
#include "engine/vehicle/VehicleViewConfig.h"
#include "engine/vehicle/VehicleVisualEffects.h"
#include "game/taxi/CarPoints.h"
#include "game/taxi/DrawMapPath.h"
#include "game/taxi/PlayerTriggerHandler.h"

namespace {

using namespace engine;
using content::TaxiTemplates;

// Looks up a descendant by name or path and turns a failed lookup into null, so tests can assert
// on the result. The root itself is dereferenced and must not be null.
GameObject* Child(GameObject* root, const std::string& path) {
    Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// Makes a box obstacle or floor from its centre and full size. It adds a collider but no
// Rigidbody.
GameObject* Block(const Vector3& center, const Vector3& size) {
    GameObject* go = GameObject::Create("Block");
    go->transform()->SetPosition(center);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

TEST(TaxiTemplates, EveryIndexCarriesTheGameplayParts) {
    Engine engine;
    ASSERT_EQ(TaxiTemplates::All().size(), 12u);
    for (int i = 0; i < TaxiTemplates::kCount; ++i) {
        SCOPED_TRACE("vehicle " + std::to_string(i));
        // Taxis are spawned 10 m apart along x and stay in the one engine: vehicle 3 stands at x =
        // 30.
        GameObject* taxi =
            Instantiate(TaxiTemplates::Get(i), Vector3{i * 10.0f, 0, 0}, Quaternion::identity());
        ASSERT_NE(taxi, nullptr);
        EXPECT_EQ(taxi->tag(), "Player");
        auto* vc = taxi->GetComponent<VehicleController>();
        ASSERT_NE(vc, nullptr);

        const bool rickshaw = TaxiTemplates::IsRickshaw(i);
        EXPECT_EQ(vc->settings.wheels.size(), rickshaw ? 3u : 4u);
        const float top = vc->settings.topSpeed;
        // Rickshaws must have a top speed from 12 to 16 and the other taxis from 18 to 32, so the
        // slowest car still outruns the fastest rickshaw.
        EXPECT_GE(top, rickshaw ? 12.0f : 18.0f);
        EXPECT_LE(top, rickshaw ? 16.0f : 32.0f);

        for (const char* side : {"CarPointsLeft", "CarPointsRight"}) {
            SCOPED_TRACE(side);
            GameObject* set = Child(taxi, side);
            ASSERT_NE(set, nullptr);
            GameObject* stand = Child(set, "DoorPosition");
            ASSERT_NE(stand, nullptr);
            EXPECT_EQ(stand->tag(), "doorPos");
            ASSERT_NE(stand->GetComponent<BoxCollider>(), nullptr);
            EXPECT_TRUE(stand->GetComponent<BoxCollider>()->isTrigger());
            EXPECT_NE(Child(set, "SittingPosition"), nullptr);
            EXPECT_NE(Child(set, "ExitPosition"), nullptr);
            GameObject* door = Child(set, "Door");
            ASSERT_NE(door, nullptr);
            auto* anim = door->GetComponent<Animator>();
            ASSERT_NE(anim, nullptr);
            EXPECT_TRUE(anim->HasState("DoorOpen"));
            EXPECT_TRUE(anim->HasState("DoorClose"));
            // The door stands on the vehicle's outside, on its own side.
            const float x = door->transform()->localPosition().x;
            // The sign of the door's local x decides its side: negative for the left set and
            // positive for the right, so swapped door sets fail here.
            EXPECT_TRUE(std::string(side) == "CarPointsLeft" ? x < 0 : x > 0);
        }

        GameObject* spot = Child(taxi, "PointsController");
        ASSERT_NE(spot, nullptr);
        EXPECT_EQ(spot->layer(), 25);
        auto* spotBox = spot->GetComponent<BoxCollider>();
        ASSERT_NE(spotBox, nullptr);
        EXPECT_TRUE(spotBox->isTrigger());
        // A 60 m edge reaches 30 m from the box's centre in each direction along x and z.
        EXPECT_NEAR(spotBox->size().x, 60.0f, 1e-3f);
        EXPECT_NEAR(spotBox->size().z, 60.0f, 1e-3f);
        ASSERT_NE(spot->GetComponent<Rigidbody>(), nullptr);
        EXPECT_TRUE(spot->GetComponent<Rigidbody>()->isKinematic());

        ASSERT_NE(Child(taxi, "mapPath"), nullptr);
        for (const char* off : {"navPlane", "StopNavMesh", "Arrow"}) {
            GameObject* go = Child(taxi, off);
            // These children start inactive, so the lookup has to find them while they are
            // switched off; a missing child and an active one fail on separate lines.
            ASSERT_NE(go, nullptr) << off;
            EXPECT_FALSE(go->activeSelf()) << off;
        }
        // The hand targets are the door handles: right hand on the near door, which is on
        // the kerb side (traffic keeps left).
        EXPECT_NE(Child(Child(Child(taxi, "CarPointsLeft"), "Door"), "ikRight"), nullptr);
        // The nested lookups can dereference each step because the loop above has already asserted
        // both sets and their doors.
        EXPECT_NE(Child(Child(Child(taxi, "CarPointsRight"), "Door"), "ikLeft"), nullptr);
        auto* handler = taxi->GetComponent<PlayerTriggerHandler>();
        ASSERT_NE(handler, nullptr);
        ASSERT_TRUE(handler->carpoints && handler->CarPoint2);
        // The handler must point at this taxi's own children: carpoints sits on the left set, and
        // its PointsController is the same object found above.
        EXPECT_EQ(handler->carpoints->gameObject(), Child(taxi, "CarPointsLeft"));
        EXPECT_EQ(handler->carpoints->PointsController.get(), spot);
        EXPECT_TRUE(handler->carpoints->mapPath && handler->carpoints->Door && handler->ikRight &&
                    handler->ikLeft);

        auto* view = taxi->GetComponent<VehicleViewConfig>();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->lookAtPoint && view->driverView && view->orbitCamView);
        auto* fx = taxi->GetComponent<VehicleVisualEffects>();
        ASSERT_NE(fx, nullptr);
        EXPECT_FALSE(fx->lowBeams.empty());
        EXPECT_EQ(fx->leftIndicators.size(), 2u);
        EXPECT_EQ(fx->rightIndicators.size(), 2u);
        EXPECT_NE(taxi->GetComponent<VehicleEngineSound>(), nullptr);
        EXPECT_NE(taxi->transform()->Find("Cabin")->Find("RoofSign"), nullptr);
    }
}

TEST(TaxiTemplates, RickshawListMatchesTheThreeWheelers) {
    const auto& list = TaxiTemplates::RickshawIndices();
    EXPECT_GE(list.size(), 3u);
    for (int i : list) EXPECT_TRUE(TaxiTemplates::Descriptor(i).threeWheels) << i;
    // Valid indices run from 0 to 11, so 12 is the first one past the end. Such indices must give
    // false here and a null template from Get below.
    for (int i : {-1, 12, 1000}) EXPECT_FALSE(TaxiTemplates::IsRickshaw(i)) << i;
    EXPECT_EQ(TaxiTemplates::Get(12), nullptr);
    EXPECT_EQ(TaxiTemplates::Get(-1), nullptr);
}

// Every taxi drives off under throttle on flat ground, beside a wall that sits
// inside its 30 m spot volume: the volume's contacts must not push the car.
TEST(TaxiTemplates, EveryTaxiDrivesForward) {
    for (int i = 0; i < TaxiTemplates::kCount; ++i) {
        SCOPED_TRACE("vehicle " + std::to_string(i));
        // A fresh engine for each vehicle means that every taxi drives alone, with no earlier one
        // left in its way.
        Engine engine;
        engine.AddService(std::make_unique<PhysicsWorld>());
        // The floor is 1 m thick and centred at y = -0.5, which puts its top at y = 0, 5 cm below
        // the height where the taxi spawns.
        Block({0, -0.5f, 0}, {400, 1, 400});
        // The wall spans x from 7.5 to 8.5 and z from -10 to 50, so it runs alongside the whole
        // stretch the taxi is expected to cover.
        Block({8, 1, 20}, {1, 2, 60});
        GameObject* taxi = Instantiate(TaxiTemplates::Get(i), Vector3{0, 0.05f, 0}, Quaternion::identity());
        auto* vc = taxi->GetComponent<VehicleController>();
        // Half a second lets the taxi drop onto its wheels and settle, so the start position is
        // not taken in mid-fall.
        engine.RunFor(0.5);
        const Vector3 start = taxi->transform()->position();
        vc->ThrottleInput(1);
        engine.RunFor(2.0);
        const Vector3 end = taxi->transform()->position();
        // Three metres in two seconds is an average of 1.5 m/s, a low bar that asks only for real
        // forward movement.
        EXPECT_GT(end.z - start.z, 3.0f) << "moved " << end.z - start.z << " m";
        // Sideways drift is how a push from the wall's contacts would show, since the throttle
        // alone should carry the taxi along z.
        EXPECT_LT(std::abs(end.x - start.x), 0.5f);
        // An up vector with y above 0.95 allows a tilt of about 18 degrees at most.
        EXPECT_GT(taxi->transform()->up().y, 0.95f);
    }
}

}  // namespace
