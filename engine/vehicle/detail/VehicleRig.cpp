/*
 * Turns a controller's settings and controls into a Bullet raycast vehicle and runs it around each
 * physics step. BeforeStep first has Ensure match the vehicle to the current body, then sets
 * steering, engine force and brakes per wheel and adds chassis forces. Bullet's vehicle action
 * uses them inside the step, with ground hits from the WheelRaycaster, and AfterStep caps the
 * speed and passes wheel results to the visuals. The world holds a plain pointer to the vehicle as
 * an action, so Destroy has to take it out before freeing it. Geometry and suspension are fixed at
 * Build, while grip, steering and drive settings are read again every step.
 */
#include "engine/vehicle/detail/VehicleRig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/detail/VehicleSteering.h"

namespace engine::detail {
namespace {

using physics_ext::FromBt;
using physics_ext::ToBt;

// Used for the suspension force cap and rolling resistance only; HoldOnSlope asks the body for its
// own gravity.
constexpr float kGravity = 9.81f;
constexpr float kHoldBrake = 1e6f;  // N: a parked vehicle's brakes never give way

}  // namespace

VehicleRig::VehicleRig(VehicleController& owner) : owner_(owner) {}

// Destroy needs world_ to unregister the action, so it runs before the hook is removed. After
// WorldDestroyed world_ is null and neither step touches the old world.
VehicleRig::~VehicleRig() {
    Destroy();
    if (world_) physics_ext::RemoveStepHook(*world_, this);
}

// Repeated calls do nothing once joined. With no current world, world_ stays null and a later call
// tries again.
void VehicleRig::Attach() {
    if (world_) return;
    world_ = physics_ext::CurrentWorld();
    if (world_) physics_ext::AddStepHook(*world_, this);
}

void VehicleRig::WorldDestroyed() {
    Destroy();  // the world is still whole while it tells its listeners
    // Cleared last, because Destroy still needs it to remove the action. Ensure then refuses to
    // build until Attach finds another world.
    world_ = nullptr;
}

void VehicleRig::BodyRemoved(uint64_t bodyId) {
    if (bodyId == bodyId_) Destroy();
}

// Order matters: the action leaves the world before the vehicle is freed, and the vehicle goes
// before the raycaster it points to. Calling it with nothing built is harmless. steer_ is kept, so
// a rebuild in mid-turn does not straighten the wheels.
void VehicleRig::Destroy() {
    if (vehicle_ && world_) physics_ext::Native(*world_).removeAction(vehicle_.get());
    vehicle_.reset();
    raycaster_.reset();
    chassis_ = nullptr;
    bodyId_ = 0;
}

bool VehicleRig::Ensure() {
    Rigidbody* rb = owner_.rigidbody();
    const physics_ext::BodyView b = physics_ext::ViewOf(rb);
    if (!world_ || !b.body || b.kinematic) {
        Destroy();
        return false;
    }
    // The id is compared as well as the pointer, since a new body can get a freed one's address.
    // The centre of mass counts because the suspension points are stored relative to it.
    if (!vehicle_ || b.body != chassis_ || b.id != bodyId_ || dirty_ || !(b.centerOfMass == comUsed_)) {
        Destroy();
        Build(b);
    }
    return vehicle_ != nullptr;
}

void VehicleRig::Build(const physics_ext::BodyView& b) {
    dirty_ = false;
    const VehicleSettings& s = owner_.settings;
    // vehicle_ stays null here, so Ensure returns false and calls Build again on the next step
    // until there are wheels.
    if (s.wheels.empty()) return;
    chassis_ = b.body;
    bodyId_ = b.id;
    comUsed_ = b.centerOfMass;
    raycaster_ = std::make_unique<WheelRaycaster>(*world_, b.id, b.layer);
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning_, b.body, raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);  // right X, up Y, forward Z

    // The floors keep zero or negative settings from giving a suspension without length.
    // UpdateVisuals repeats the rest length floor so that its offsets agree with the simulation.
    const float rest = std::max(0.01f, s.suspensionRestLength);
    const float travel = std::max(0.005f, s.suspensionTravel);
    float frontZ = -1e9f, rearZ = 1e9f, driveRadius = 0;
    driven_ = front_ = rear_ = handbraked_ = 0;
    wheels_.assign(s.wheels.size(), WheelState{});
    for (const WheelSettings& w : s.wheels) {
        frontZ = std::max(frontZ, w.position.z);
        rearZ = std::min(rearZ, w.position.z);
    }
    // Wheels at z 1.4 and -1.2 give a wheelbase of 2.6 and a midpoint of 0.1, and those beyond the
    // midpoint count as front. If all share one z, the wheelbase is 0.1 and all count as rear.
    wheelBase_ = std::max(0.1f, frontZ - rearZ);
    const float midZ = 0.5f * (frontZ + rearZ);
    for (size_t i = 0; i < s.wheels.size(); ++i) {
        const WheelSettings& w = s.wheels[i];
        const float radius = std::max(0.05f, w.radius);
        // The suspension hangs from a point rest length above the wheel centre (chassis space: from the
        // centre of mass).
        const Vector3 hardpoint = w.position + Vector3(0, rest, 0) - b.centerOfMass;
        // With the wheel centre at height 0.4, rest length 0.3 and centre of mass at 0.5, the
        // suspension hangs from 0.2.
        btWheelInfo& info = vehicle_->addWheel(ToBt(hardpoint), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                               rest, radius, tuning_, w.position.z > midZ);
        info.m_suspensionStiffness = std::max(1.0f, s.suspensionStiffness);
        info.m_wheelsDampingCompression = std::max(0.0f, s.suspensionDampingCompression);
        info.m_wheelsDampingRelaxation = std::max(0.0f, s.suspensionDampingRelaxation);
        // Bullet takes this limit in centimetres: 0.2 m becomes 20.
        info.m_maxSuspensionTravelCm = travel * 100.0f;
        info.m_maxSuspensionForce = 20.0f * std::max(1.0f, s.mass) * kGravity;  // never the limit in practice
        info.m_frictionSlip = std::max(0.05f, s.grip);
        info.m_rollInfluence = Mathf::Clamp01(s.rollInfluence);
        if (w.driven) {
            ++driven_;
            driveRadius += radius;
        }
        (w.position.z > midZ ? front_ : rear_) += 1;
        if (w.handbrake) ++handbraked_;
    }
    // The mean radius of the driven wheels, so 0.3 and 0.4 give 0.35; the fixed value avoids
    // dividing by zero when none is driven.
    driveRadius_ = driven_ > 0 ? driveRadius / driven_ : 0.33f;
    // Anti-roll bars join the two wheels of each axle.
    axles_.clear();
    for (size_t i = 0; i < s.wheels.size(); ++i)
        for (size_t j = i + 1; j < s.wheels.size(); ++j) {
            const Vector3& a = s.wheels[i].position;
            const Vector3& c = s.wheels[j].position;
            // A pair needs nearly equal z and x of opposite sign, so a wheel on the centre line
            // never joins one. The lower x goes first, which makes it the left wheel.
            if (std::fabs(a.z - c.z) < 0.1f && a.x * c.x < 0)
                axles_.push_back(a.x < c.x ? std::make_pair(int(i), int(j)) : std::make_pair(int(j), int(i)));
        }
    physics_ext::Native(*world_).addAction(vehicle_.get());
    // Gives each wheel a rest length, a world position and no contact, so ApplyAntiRoll reads
    // defined values before the first ray is cast.
    vehicle_->resetSuspension();
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) vehicle_->updateWheelTransform(i, false);
}

void VehicleRig::Reset() {
    // Cleared even without a vehicle, because steer_ outlives rebuilds.
    steer_ = 0;
    if (!vehicle_) return;
    vehicle_->resetSuspension();
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        vehicle_->setSteeringValue(0, i);
        vehicle_->updateWheelTransform(i, false);
    }
}

void VehicleRig::BeforeStep(float dt) {
    if (!Ensure()) return;
    const VehicleSettings& s = owner_.settings;
    btRigidBody& chassis = *chassis_;
    const btMatrix3x3& basis = chassis.getWorldTransform().getBasis();
    const btVector3 forward = basis.getColumn(2);
    // Signed: negative while the vehicle rolls backwards.
    const float speed = chassis.getLinearVelocity().dot(forward);

    VehicleControls c = Sanitized(owner_.controls);
    const bool parked = !owner_.isActiveAndEnabled();
    // A disabled controller's vehicle goes on simulating, but its input is replaced, the wheels
    // get the hold brake and HoldOnSlope applies.
    if (parked) c = VehicleControls{0, 0, 1, 1};

    // Steering: toward the input at the steering rate, never beyond what the speed allows.
    const float lock = SteeringLockAt(s, speed);
    // At 90 degrees per second and a step of 0.02 s the angle moves by at most 1.8 degrees.
    steer_ = Mathf::MoveTowards(steer_, c.steer * lock, std::max(1.0f, s.steeringRate) * dt);
    // The lock shrinks as speed rises, so an angle reached earlier may now exceed it and is cut at
    // once, not at the steering rate.
    steer_ = Mathf::Clamp(steer_, -lock, lock);

    drive_ = ComputeDrive(s, c, speed, driveRadius_);
    engine_ = ComputeEngine(s, speed, c.throttle);

    const int n = vehicle_->getNumWheels();
    for (int i = 0; i < n && i < static_cast<int>(s.wheels.size()); ++i) {
        const WheelSettings& w = s.wheels[i];
        btWheelInfo& info = vehicle_->getWheelInfo(i);
        const bool isFront = info.m_bIsFrontWheel;
        // For 20 degrees, a 2.6 m wheelbase and wheels 0.8 m off centre, the turn radius is about
        // 7.14 m; the inner wheel gets about 22.3 degrees and the outer about 18.1.
        float angle = w.steered ? WheelSteerAngle(steer_, w.position.x, wheelBase_) : 0.0f;
        wheels_[i].steer = angle;
        vehicle_->setSteeringValue(angle * Mathf::Deg2Rad, i);

        // Totals are shared evenly: 6000 N over two driven wheels is 3000 N each. The flags are
        // read live but the counts date from Build, so each count is checked before dividing.
        float engine = w.driven && driven_ > 0 ? drive_.driveForce / driven_ : 0.0f;
        float brake = isFront ? (front_ ? drive_.brakeFront / front_ : 0.0f)
                              : (rear_ ? drive_.brakeRear / rear_ : 0.0f);
        if (w.handbrake && handbraked_ > 0) brake += drive_.handbrake / handbraked_;
        if (w.driven && driven_ > 0) brake += drive_.engineBraking / driven_;
        if (parked) brake = kHoldBrake;
        vehicle_->applyEngineForce(engine, i);
        // 1000 N over a 0.02 s step is passed as 20.
        vehicle_->setBrake(brake * dt, i);  // the wheel takes its brake as an impulse per step

        // A pulled handbrake lets its wheels slide, so the tail steps out.
        float grip = std::max(0.05f, s.grip);
        // With handbrakeGrip 0.4 and the handbrake half pulled, grip is multiplied by 0.7. It is
        // worked out afresh every step, so it returns on release.
        if (w.handbrake && c.handbrake > 0)
            grip *= Mathf::Lerp(1.0f, Mathf::Clamp01(s.handbrakeGrip), c.handbrake);
        info.m_frictionSlip = grip;
    }

    // This step's rays are cast later, inside Bullet, so the anti-roll and slope code work with
    // the contacts of the previous step.
    ApplyAntiRoll(chassis);
    if (parked || drive_.braking || c.handbrake > 0.5f) HoldOnSlope(chassis);
    PrepareRays(chassis, dt);

    // Air drag and rolling resistance, against the motion.
    const btVector3 v = chassis.getLinearVelocity();
    const float sp = v.length();
    if (sp > 1e-3f) {
        // Drag grows with the square of speed: a coefficient of 0.4 at 30 m/s gives 360 N.
        float drag = std::max(0.0f, s.airDrag) * sp * sp;
        float rolling = std::max(0.0f, s.rollingResistance) * std::max(1.0f, s.mass) * kGravity *
                        std::min(1.0f, sp);  // fades to nothing at rest
        chassis.applyCentralForce(-v / sp * (drag + rolling));
    }
}

void VehicleRig::PrepareRays(btRigidBody& chassis, float dt) {
    // The box the wheel rays can reach during this step: every ray at the
    // current pose, grown by how far the chassis may move in the step.
    const btTransform& tr = chassis.getWorldTransform();
    // Starts inside out, so the first point replaces both corners.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        const btWheelInfo& w = vehicle_->getWheelInfo(i);
        const btVector3 from = tr * w.m_chassisConnectionPointCS;
        const btVector3 to =
            from + tr.getBasis() * w.m_wheelDirectionCS * (w.getSuspensionRestLength() + w.m_wheelsRadius);
        lo.setMin(from);
        lo.setMin(to);
        hi.setMax(from);
        hi.setMax(to);
    }
    const float reach = (lo - hi).length();
    // The box diagonal serves as the lever arm for rotation. At 30 m/s, 1 rad/s, a 4 m diagonal
    // and 0.02 s this is 0.68 m, and the box grows by 1.18 m on each side.
    const float motion =
        (chassis.getLinearVelocity().length() + chassis.getAngularVelocity().length() * reach) * dt;
    const btVector3 grow(motion + 0.5f, motion + 0.5f, motion + 0.5f);
    raycaster_->Prepare(lo - grow, hi + grow);
}

void VehicleRig::HoldOnSlope(btRigidBody& chassis) {
    // The wheels brake after the step's integration, so gravity would let a
    // braked vehicle creep down a slope a little every step. Near rest, cancel
    // the downhill pull up to what the tyres could hold: static friction.
    if (chassis.getLinearVelocity().length() > 0.3f) return;
    btVector3 normal(0, 0, 0);
    int grounded = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        const btWheelInfo& w = vehicle_->getWheelInfo(i);
        if (!w.m_raycastInfo.m_isInContact) continue;
        normal += w.m_raycastInfo.m_contactNormalWS;
        ++grounded;
    }
    // Needs three wheels on the ground, or all of them on a vehicle with fewer. Opposed normals
    // can sum to zero, which could not be normalised.
    if (grounded < std::min(3, vehicle_->getNumWheels()) || normal.fuzzyZero()) return;
    normal.normalize();
    const btVector3 g = chassis.getGravity();
    const btVector3 downhill = g - normal * normal.dot(g);
    const float mass = 1.0f / chassis.getInvMass();
    // Both limit and pull are accelerations; mass comes in at the end. On a 20 degree slope the
    // pull is about 3.36 and the normal part 9.22, so grip 1 holds fully, while grip 0.2 cancels
    // only about 55 percent.
    const float limit = std::max(0.05f, owner_.settings.grip) * std::fabs(normal.dot(g));
    const float pull = downhill.length();
    if (pull < 1e-4f) return;
    chassis.applyCentralForce(-downhill * (mass * std::min(1.0f, limit / pull)));
}

void VehicleRig::ApplyAntiRoll(btRigidBody& chassis) {
    const float k = std::max(0.0f, owner_.settings.antiRoll);
    if (k <= 0) return;
    const btVector3 up = chassis.getWorldTransform().getBasis().getColumn(1);
    const btVector3 com = chassis.getCenterOfMassPosition();
    for (auto [l, r] : axles_) {
        const btWheelInfo& left = vehicle_->getWheelInfo(l);
        // With a stiffness of 10000, left at 0.30 m and right at 0.25 m give 500 N, down on the
        // left and up on the right. A wheel in the air gets no force on its side.
        const btWheelInfo& right = vehicle_->getWheelInfo(r);
        // The more extended side is pushed down and the other up, resisting body roll.
        float force = k * (left.m_raycastInfo.m_suspensionLength - right.m_raycastInfo.m_suspensionLength);
        if (left.m_raycastInfo.m_isInContact)
            chassis.applyForce(-up * force, left.m_raycastInfo.m_hardPointWS - com);
        if (right.m_raycastInfo.m_isInContact)
            chassis.applyForce(up * force, right.m_raycastInfo.m_hardPointWS - com);
    }
}

void VehicleRig::AfterStep(float dt) {
    // The vehicle may be absent because Ensure refused it or its body was removed; nothing is
    // built here.
    if (!vehicle_ || !chassis_) return;
    const VehicleSettings& s = owner_.settings;
    btRigidBody& chassis = *chassis_;
    const btVector3 forward = chassis.getWorldTransform().getBasis().getColumn(2);
    btVector3 v = chassis.getLinearVelocity();
    float speed = v.dot(forward);
    // The limiter: whatever pushed it (a slope, a collision), never beyond the top speeds.
    const float top = std::max(0.0f, s.topSpeed), back = std::max(0.0f, s.reverseTopSpeed);
    if (speed > top || speed < -back) {
        float limited = Mathf::Clamp(speed, -back, top);
        // Only the forward part changes, so sideways slide and falling speed are kept: 53 m/s
        // against a top of 50 subtracts 3 along forward.
        v += forward * (limited - speed);
        chassis.setLinearVelocity(v);
        speed = limited;
    }
    UpdateVisuals(dt, speed);
}

void VehicleRig::UpdateVisuals(float dt, float speed) {
    const VehicleSettings& s = owner_.settings;
    Transform* root = owner_.transform();
    const float rest = std::max(0.01f, s.suspensionRestLength);
    const int n = std::min(vehicle_->getNumWheels(), static_cast<int>(s.wheels.size()));
    for (int i = 0; i < n; ++i) {
        const btWheelInfo& info = vehicle_->getWheelInfo(i);
        const WheelSettings& w = s.wheels[i];
        WheelState& st = wheels_[i];
        st.grounded = info.m_raycastInfo.m_isInContact;
        st.skid = st.grounded ? Mathf::Clamp01(1.0f - info.m_skidInfo) : 0.0f;
        st.suspension = info.m_raycastInfo.m_suspensionLength;
        const bool locked = w.handbrake && owner_.controls.handbrake > 0.5f;
        // A locked wheel keeps its angle. Otherwise 10 m/s for 0.02 s on a 0.35 m radius adds
        // about 32.7 degrees, and the wrap keeps the float from growing and losing precision.
        if (!locked)
            st.spin = std::fmod(st.spin + speed * dt / std::max(0.05f, w.radius) * Mathf::Rad2Deg, 360.0f);
        Transform* visual = w.visual.get();
        if (!visual) continue;
        // A compressed suspension lifts the wheel: rest 0.3 and current 0.2 put it 0.1 above its
        // set position.
        Vector3 local = w.position + Vector3(0, rest - st.suspension, 0);
        Quaternion rot = Quaternion::Euler(st.spin, st.steer, 0);
        if (visual->parent() == root) {
            visual->SetLocalPosition(local);
            visual->SetLocalRotation(rot);
        } else {
            // A visual under another parent has a different local frame, so the pose is converted
            // to world space.
            visual->SetPositionAndRotation(root->TransformPoint(local), root->rotation() * rot);
        }
    }
}

}  // namespace engine::detail
