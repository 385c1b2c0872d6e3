/*
 * Connects a vehicle's settings and driver inputs to the VehicleRig that simulates it. Awake finds
 * or adds the Rigidbody, creates the rig, applies the settings and attaches the rig. The input
 * setters only store values in controls, and the getters read results back from the rig, giving
 * neutral values while there is none. Settings changed after waking take effect through
 * ApplySettings.
 */
#include "engine/vehicle/VehicleController.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/detail/VehicleRig.h"

namespace engine {
namespace {

// NaN and infinity become 0, not the nearest limit, so a broken input releases the control.
float Clean(float v, float lo, float hi) { return std::isfinite(v) ? Mathf::Clamp(v, lo, hi) : 0.0f; }

// Settings are outside data: out-of-range values fall back with one line each.
void Check(const std::string& who, const char* field, float& value, float lo, float hi, float fallback) {
    // A bad value is replaced, not clamped: a topSpeed of 250 becomes the default, not 200. The
    // finite test also catches NaN.
    if (std::isfinite(value) && value >= lo && value <= hi) return;
    Debug::LogWarning("Vehicle '" + who + "': " + field + " " + std::to_string(value) + " is outside [" +
                      std::to_string(lo) + ", " + std::to_string(hi) + "]; using " +
                      std::to_string(fallback));
    value = fallback;
}

void Sanitize(VehicleSettings& s, const std::string& who) {
    // A default-constructed settings object supplies the fallbacks, so they follow the defaults in
    // the struct.
    const VehicleSettings d;
    Check(who, "topSpeed", s.topSpeed, 0.1f, 200.0f, d.topSpeed);
    Check(who, "reverseTopSpeed", s.reverseTopSpeed, 0.0f, 100.0f, d.reverseTopSpeed);
    Check(who, "steeringLock", s.steeringLock, 0.0f, 80.0f, d.steeringLock);
    Check(who, "mass", s.mass, 1.0f, 100000.0f, d.mass);
    Check(who, "engineTorque", s.engineTorque, 0.0f, 1e6f, d.engineTorque);
    Check(who, "brakeForce", s.brakeForce, 0.0f, 1e7f, d.brakeForce);
    Check(who, "grip", s.grip, 0.05f, 10.0f, d.grip);
    Check(who, "suspensionRestLength", s.suspensionRestLength, 0.01f, 2.0f, d.suspensionRestLength);
    Check(who, "suspensionTravel", s.suspensionTravel, 0.005f, 2.0f, d.suspensionTravel);
    Check(who, "suspensionStiffness", s.suspensionStiffness, 1.0f, 1000.0f, d.suspensionStiffness);
    if (!std::isfinite(s.centerOfMass.x) || !std::isfinite(s.centerOfMass.y) ||
        !std::isfinite(s.centerOfMass.z)) {
        Debug::LogWarning("Vehicle '" + who + "': non-finite centerOfMass; using the default");
        s.centerOfMass = d.centerOfMass;
    }
    // Wheels are corrected in place and none is removed, so their indices stay the same.
    for (WheelSettings& w : s.wheels) {
        Check(who, "wheel radius", w.radius, 0.05f, 3.0f, d.wheels.empty() ? 0.33f : d.wheels[0].radius);
        if (!std::isfinite(w.position.x) || !std::isfinite(w.position.y) || !std::isfinite(w.position.z)) {
            Debug::LogWarning("Vehicle '" + who + "': wheel '" + w.name +
                              "' has a non-finite position; using 0");
            w.position = Vector3::zero();
        }
    }
    if (s.wheels.empty()) Debug::LogWarning("Vehicle '" + who + "' has no wheels; it will not drive");
}

}  // namespace

// Constructor and destructor are defined here, where VehicleRig is a complete type, as the
// unique_ptr needs in order to delete it.
VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

// Each input holds its value until the next call, so a control must be set back to 0 to release
// it.
void VehicleController::SteerInput(float v) { controls.steer = Clean(v, -1, 1); }
void VehicleController::ThrottleInput(float v) { controls.throttle = Clean(v, -1, 1); }
void VehicleController::BrakeInput(float v) { controls.brake = Clean(v, 0, 1); }
void VehicleController::HandbrakeInput(float v) { controls.handbrake = Clean(v, 0, 1); }

Rigidbody* VehicleController::rigidbody() const { return body_.get(); }

void VehicleController::Awake() {
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (!rb) rb = gameObject()->AddComponent<Rigidbody>();
    // At speed a car moves more than its own height or width in one step: swept
    // collision keeps it from passing through the road, a deck or a wall.
    rb->SetContinuousCollision(true);
    // body_ and rig_ must be set before ApplySettings, which writes the mass to one and marks the
    // other dirty. Attach comes last so that the rig starts from checked settings.
    body_ = rb;
    rig_ = std::make_unique<detail::VehicleRig>(*this);
    ApplySettings();
    rig_->Attach();
}

void VehicleController::OnEnable() {
    if (rig_) rig_->Attach();
}

void VehicleController::FixedUpdate() {
    // Attach runs every fixed step as well as on waking and enabling, so it has to stay cheap and
    // harmless when repeated.
    if (rig_) rig_->Attach();  // a world added after this vehicle woke
}

void VehicleController::OnDestroy() { rig_.reset(); }

void VehicleController::ApplySettings() {
    // Corrects the public settings themselves, so a caller reading them afterwards sees the values
    // in use. Before Awake this check is all that happens, since there is no body or rig yet.
    Sanitize(settings, name());
    if (Rigidbody* rb = body_.get()) {
        rb->SetMass(settings.mass);
        rb->SetCenterOfMass(settings.centerOfMass);
        rb->SetDrag(0);  // air drag and rolling resistance are the rig's
        rb->SetAngularDrag(0.05f);
    }
    if (rig_) rig_->MarkDirty();
}

float VehicleController::speed() const {
    Rigidbody* rb = body_.get();
    // Signed speed along the nose: negative when rolling backwards, and 0 for a pure sideways
    // slide.
    return rb ? Vector3::Dot(rb->velocity(), transform()->forward()) : 0.0f;
}

float VehicleController::steerAngle() const { return rig_ ? rig_->steerAngle() : 0.0f; }
int VehicleController::gear() const { return rig_ ? rig_->engine().gear : 0; }
float VehicleController::engineSpeed01() const { return rig_ ? rig_->engine().rpm01 : 0.0f; }
bool VehicleController::braking() const {
    // The handbrake counts from just above 0.01, so a tiny axis offset does not report braking.
    return rig_ && (rig_->drive().braking || controls.handbrake > 0.01f);
}
bool VehicleController::reversing() const { return rig_ && rig_->drive().reversing; }
int VehicleController::wheelCount() const { return static_cast<int>(settings.wheels.size()); }

bool VehicleController::IsWheelGrounded(int wheel) const {
    // The limit is the rig's own wheel list, not settings.wheels; an index outside it gives false.
    return rig_ && wheel >= 0 && wheel < static_cast<int>(rig_->wheels().size()) &&
           rig_->wheels()[wheel].grounded;
}

float VehicleController::WheelSkid(int wheel) const {
    if (!rig_ || wheel < 0 || wheel >= static_cast<int>(rig_->wheels().size())) return 0.0f;
    return rig_->wheels()[wheel].skid;
}

int VehicleController::groundedWheelCount() const {
    int n = 0;
    if (rig_)
        for (const auto& w : rig_->wheels()) n += w.grounded;
    // Each grounded flag adds 1, so the result is 0 without a rig.
    return n;
}

void VehicleController::Reset() {
    Transform* t = transform();
    Vector3 f = t->forward();
    // Keeps only the heading, which sets a rolled-over car upright. If it points straight up or
    // down, the yaw is 0.
    float yaw = (std::fabs(f.x) + std::fabs(f.z) > 1e-4f) ? std::atan2(f.x, f.z) * Mathf::Rad2Deg : 0.0f;
    Vector3 p = t->position();
    // Down onto whatever is under the vehicle (its own parts do not count).
    QueryFilter ground;
    ground.ignoreBody = body_.get();
    RaycastHit hit;
    // The ray starts 3 above the origin, so it can find ground the car has sunk into, and reaches
    // 7 below. From y = 2 over ground at 0 the car ends at 0.05; with no hit it keeps its height.
    if (Physics::Raycast(p + Vector3(0, 3, 0), Vector3::down(), 10.0f, ground, hit))
        p.y = hit.point.y + 0.05f;
    t->SetPositionAndRotation(p, Quaternion::Euler(0, yaw, 0));
    if (Rigidbody* rb = body_.get()) {
        // Without this the car would go on moving and spinning from its new pose.
        rb->SetVelocity(Vector3::zero());
        rb->SetAngularVelocity(Vector3::zero());
    }
    // The rig keeps state of its own, so it is reset along with the body.
    if (rig_) rig_->Reset();
}

}  // namespace engine
