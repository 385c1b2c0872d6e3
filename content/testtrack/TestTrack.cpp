#include "content/testtrack/TestTrack.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/vehicle/VehicleBuilder.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleFollowCamera.h"

using namespace engine;

namespace {

GameObject* Block(const std::string& name, const std::string& tag, const Vector3& center, const Vector3& size,
                  const Vector3& euler = Vector3::zero()) {
    GameObject* go = GameObject::Create(name);
    go->SetTag(tag);
    go->transform()->SetPositionAndRotation(center, Quaternion::Euler(euler));
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

}  // namespace

void BuildTestTrack(Scene& scene) {
    (void)scene;  // objects go to the scene being built
    using L = TestTrackLayout;
    // A 600 m square of ground with its top face at y = 0.
    Block("Ground", "Ground", {0, -0.5f, 0}, {600, 1, 600});

    GameObject* zone = Block("Trigger Zone", "TestTrigger", {0, 2, L::triggerZ}, {8, 4, 8});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);

    Block("Kerb", "Kerb", {0, 0.075f, L::kerbZ}, {30, 0.15f, 0.5f});

    // A ramp rising toward +Z: 12 degrees, its top edge 1.2 m up.
    const float pitch = 12.0f, thickness = 0.4f;
    const float length = 1.2f / std::sin(pitch * Mathf::Deg2Rad);
    const float run = length * std::cos(pitch * Mathf::Deg2Rad);
    // Centre of the slab, lowered by half its thickness so its top surface meets the ground at the foot.
    Vector3 center(L::rampX, 0.6f - 0.5f * thickness * std::cos(pitch * Mathf::Deg2Rad),
                   L::rampZ + 0.5f * run + 0.5f * thickness * std::sin(pitch * Mathf::Deg2Rad));
    Block("Ramp", "Ramp", center, {6, thickness, length}, {-pitch, 0, 0});

    Block("Wall", "Wall", {0, 1.5f, L::wallZ + 0.5f}, {40, 3, 1});

    VehicleDescriptor taxi = VehicleDescriptor::Sedan();
    taxi.name = "Player Car";
    taxi.tag = "Player";
    GameObject* car = GameObject::Create(taxi.name);
    VehicleBuilder::BuildInto(*car, taxi);

    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform()->SetPosition({0, 2.4f, -6.5f});
    camera->AddComponent<VehicleFollowCamera>()->SetPlayerVehicle(car->GetComponent<VehicleController>());
}
