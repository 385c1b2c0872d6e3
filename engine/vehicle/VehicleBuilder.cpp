/*
 * Lays out a vehicle's colliders, wheels, camera points and lamps from the descriptor's
 * dimensions, then adds the components that use them. Build makes a template and instantiates it,
 * and the template's callback runs BuildInto, so both routes give the same hierarchy. Positions
 * are local to the root, with y = 0 at the ground, x to the right and z forward.
 */
#include "engine/vehicle/VehicleBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleEngineSound.h"
#include "engine/vehicle/VehicleViewConfig.h"
#include "engine/vehicle/VehicleVisualEffects.h"

namespace engine {
namespace {

GameObject* Child(GameObject& parent, const std::string& name, const Vector3& local, int layer) {
    GameObject* go = GameObject::Create(name, &parent);
    go->transform()->SetLocalPosition(local);
    go->SetLayer(layer);
    return go;
}

GameObject* BoxPart(GameObject& root, const std::string& name, const Vector3& center, const Vector3& size,
                    int layer) {
    // The part itself stays at the root's origin; the offset goes into the collider's centre
    // instead.
    GameObject* go = Child(root, name, Vector3::zero(), layer);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetCenter(center);
    box->SetSize(size);
    return go;
}

// Light objects start switched off; VehicleVisualEffects turns them on.
void Light(GameObject& root, const std::string& name, const Vector3& local, int layer) {
    Child(root, name, local, layer)->SetActive(false);
}

}  // namespace

void VehicleBuilder::BuildInto(GameObject& root, const VehicleDescriptor& d) {
    root.SetName(d.name);
    root.SetTag(d.tag);
    root.SetLayer(d.layer);

    const Vector3 body = d.bodySize;
    // With a clearance of 0.3 and a body 1.0 high, the box centre is at 0.8 and the top at 1.3,
    // where the cabin starts.
    const float bodyTop = d.bodyClearance + body.y;
    root.AddComponent<Rigidbody>();
    BoxPart(root, "Body", {0, d.bodyClearance + 0.5f * body.y, d.bodyOffsetZ}, body, d.layer);
    // A cabin with a zero or negative side is left out, as for an open vehicle.
    if (d.cabinSize.x > 0 && d.cabinSize.y > 0 && d.cabinSize.z > 0)
        BoxPart(root, "Cabin", {0, bodyTop + 0.5f * d.cabinSize.y, d.cabinOffsetZ}, d.cabinSize, d.layer);

    // Wheels, laid out from the descriptor unless the settings bring their own.
    VehicleSettings settings = d.settings;
    // Only an empty wheel list is filled from wheelBase and the tracks; a list that comes with the
    // settings is used whole, and those dimensions are then ignored.
    if (settings.wheels.empty()) {
        const float r = d.wheelRadius, fz = 0.5f * d.wheelBase, rz = -0.5f * d.wheelBase;
        auto wheel = [&](const char* name, float x, float z, bool front) {
            WheelSettings w;
            w.name = name;
            // The hub is one radius above the ground, so the tyre just touches y = 0.
            w.position = {x, r, z};
            w.radius = r;
            w.steered = front;
            // True when both flags agree: frontDrive drives the front wheels, and without it the
            // rear ones are driven. One axle is driven, not both.
            w.driven = d.frontDrive == front;
            w.handbrake = !front;
            settings.wheels.push_back(w);
        };
        if (d.threeWheels) {
            wheel("Wheel F", 0, fz, true);
        } else {
            wheel("Wheel FL", -0.5f * d.frontTrack, fz, true);
            wheel("Wheel FR", 0.5f * d.frontTrack, fz, true);
        }
        wheel("Wheel RL", -0.5f * d.rearTrack, rz, false);
        wheel("Wheel RR", 0.5f * d.rearTrack, rz, false);
    }
    // A visual that the settings already name is kept; the others get an empty child at the
    // wheel's position.
    for (WheelSettings& w : settings.wheels)
        if (!w.visual) w.visual = Child(root, w.name, w.position, d.layer)->transform();

    auto* controller = root.AddComponent<VehicleController>();
    // The settings have to be in place before the controller's Awake, which checks them and copies
    // the mass to the Rigidbody. Changing them after that takes a call to ApplySettings.
    controller->settings = settings;

    const float halfW = 0.5f * body.x, front = d.bodyOffsetZ + 0.5f * body.z,
                back = d.bodyOffsetZ - 0.5f * body.z;
    const float lampY = d.bodyClearance + 0.6f * body.y;
    if (d.viewConfig) {
        auto* view = root.AddComponent<VehicleViewConfig>();
        const float eye = bodyTop + 0.1f;
        view->lookAtPoint = Child(root, "LookAtPoint", {0, bodyTop, 0}, d.layer)->transform();
        // A three-wheeler's driver sits on the centre line, others 0.35 to the left.
        view->driverView =
            Child(root, "DriverView", {d.threeWheels ? 0.0f : -0.35f, eye, 0.15f}, d.layer)->transform();
        view->orbitCamView = Child(root, "OrbitCamView", {0, 0.5f * bodyTop, 0}, d.layer)->transform();
        if (d.threeWheels) {
            view->viewDistance = 5.0f;
            view->viewHeight = 2.2f;
        }
    }
    if (d.visualEffects) {
        if (d.threeWheels) {
            Light(root, "Headlight", {0, lampY, front}, d.layer);
        } else {
            Light(root, "Headlight L", {-halfW + 0.25f, lampY, front}, d.layer);
            Light(root, "Headlight R", {halfW - 0.25f, lampY, front}, d.layer);
        }
        Light(root, "Brake Light L", {-halfW + 0.2f, lampY, back}, d.layer);
        Light(root, "Brake Light R", {halfW - 0.2f, lampY, back}, d.layer);
        Light(root, "Reverse Light", {0, lampY, back}, d.layer);
        Light(root, "Indicator FL", {-halfW, lampY, front - 0.1f}, d.layer);
        Light(root, "Indicator FR", {halfW, lampY, front - 0.1f}, d.layer);
        Light(root, "Indicator RL", {-halfW, lampY, back + 0.1f}, d.layer);
        Light(root, "Indicator RR", {halfW, lampY, back + 0.1f}, d.layer);
        // Added last, when the lamp objects above already exist under their names.
        root.AddComponent<VehicleVisualEffects>();
    }
    if (d.engineSound) root.AddComponent<VehicleEngineSound>();
}

TemplateRef VehicleBuilder::MakeTemplate(const VehicleDescriptor& desc) {
    // The descriptor is captured by value, so the template may outlive the caller's copy. The
    // engine:: prefix is needed because the plain name would find this member function first.
    return engine::MakeTemplate(desc.name, [desc](GameObject& root) { BuildInto(root, desc); });
}

GameObject* VehicleBuilder::Build(const VehicleDescriptor& desc, const Vector3& position,
                                  const Quaternion& rotation, Transform* parent) {
    // Each call makes a new template for a single instance; for many equal vehicles, call
    // MakeTemplate once and instantiate that.
    return Instantiate(*MakeTemplate(desc), position, rotation, parent);
}

}  // namespace engine
