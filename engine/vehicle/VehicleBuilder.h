#pragma once
// Builds a vehicle's object hierarchy from a descriptor in one call: the root
// with Rigidbody, VehicleController, view config, lights and engine sound; a
// "Body" (and "Cabin") collider; "Wheel FL"/"Wheel FR"/"Wheel RL"/"Wheel RR"
// (or "Wheel F" on a rickshaw) as the wheels' visual transforms; camera points
// and light objects by name ("Headlight L", "Indicator FL", ...) that a
// renderer can dress. The new objects wake together once built.
#include "engine/core/Quaternion.h"
#include "engine/core/Template.h"
#include "engine/core/Vector3.h"
#include "engine/vehicle/VehicleDescriptor.h"

namespace engine {

class GameObject;
class Transform;

class VehicleBuilder {
public:
    // The root's origin is on the ground under the middle of the axles.
    static GameObject* Build(const VehicleDescriptor& desc, const Vector3& position = Vector3::zero(),
                             const Quaternion& rotation = Quaternion::identity(),
                             Transform* parent = nullptr);
    // The same as a template, for content that instantiates it many times.
    static TemplateRef MakeTemplate(const VehicleDescriptor& desc);
    // Fills `root` with the vehicle (used inside templates and scene builders).
    static void BuildInto(GameObject& root, const VehicleDescriptor& desc);
};

}  // namespace engine
