/*
 * Plays one course from start to end in a scene of its own and reports how the run went. Each
 * frame reads the car's state, asks the course driver for steering and pedal, advances the
 * boarding of the passenger and then steps the engine. During that step the physics callbacks
 * reach TrialCar, which only sets flags and counts; the loop reads the flags afterwards and
 * decides whether to end the run or put the car back. Time is counted in frames, so the machine's
 * speed does not enter the result.
 */
#include "tools/courses/CourseTrial.h"

#include <cmath>

#include "content/levels/CourseBuilder.h"
#include "content/templates/CarLooks.h"
#include "content/templates/TaxiTemplates.h"
#include "content/visuals/Visuals.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/vehicle/VehicleBuilder.h"
#include "engine/vehicle/VehicleController.h"
#include "tools/autopilot/CourseDriver.h"

namespace autopilot {

namespace {

using engine::Vector3;

// At this rate an empty bar fills in 1 / 0.7 = 1.43 s; with the boarding time after it, the
// passenger is aboard about 7.9 s after the car comes to rest in the spot.
constexpr float kBarRate = 0.7f;       // parking bar fill per second in the pick-up spot
constexpr float kBoardingTime = 6.5f;  // seconds from a full bar to the passenger seated
// The run is lost when the count of falls exceeds this: the fifth still resets the car, the sixth
// ends the run.
constexpr int kChances = 5;            // falls before the level is lost (no video revive here)

// Keeps the level's score for the trial: on the car's root, where its body's callbacks arrive.
class TrialCar : public engine::Component {
public:
    // Borrowed from RunCourseTrial; it must be set before the first frame, since the callbacks
    // write through it unchecked.
    CourseTrialResult* result = nullptr;
    bool finished = false, failed = false, inPickup = false;
    Vector3 resetPoint;
    float resetHeading = 0;
    // Raised by a fall and cleared by the loop once it has handled it, unlike finished and failed,
    // which end the run.
    bool fell = false;

    // Sorts the triggers by tag. Coins and checkpoints are switched off once taken, so they count
    // once. Note the two similar tags: "Finish" is a fall plane, "FinishPoint" is the goal.
    void OnTriggerEnter(engine::Collider* other) override {
        engine::GameObject* go = other->gameObject();
        if (go->CompareTag("coin")) {
            ++result->coins;
            go->SetActive(false);
        } else if (go->CompareTag("point")) {
            ++result->checkpoints;
            // The checkpoint's own place and yaw become the reset pose, not those of the car as it
            // passed, so a car that crosses it sideways still restarts along the course.
            resetPoint = go->transform()->position();
            resetHeading = go->transform()->eulerAngles().y;
            go->SetActive(false);
        } else if (go->CompareTag("Finish")) {
            ++result->falls;
            fell = true;
        } else if (go->CompareTag("FinishPoint")) {
            finished = true;
        } else if (go->CompareTag("hurdle")) {
            failed = true;
        }
    }
    // Set on every stay, not just on entry: if one collider of several leaves the spot and clears
    // the flag, the next stay of another raises it again.
    void OnTriggerStay(engine::Collider* other) override {
        if (other->gameObject()->CompareTag("pickpassenger")) inPickup = true;
    }
    void OnTriggerExit(engine::Collider* other) override {
        if (other->gameObject()->CompareTag("pickpassenger")) inPickup = false;
    }
    // Hurdles can be solid as well as triggers, so a touch of either kind fails the run.
    void OnCollisionEnter(const engine::Collision& c) override {
        if (c.gameObject && c.gameObject->CompareTag("hurdle")) failed = true;
    }
};

// Starts from the chosen taxi's descriptor. Only parking courses override its limits; stunt
// courses keep the taxi's own speeds and steering lock.
engine::VehicleDescriptor LevelCar(const content::Course& course, int vehicle) {
    engine::VehicleDescriptor d = content::TaxiTemplates::Descriptor(vehicle);
    d.name = "Level Car";
    d.tag = "Player";
    d.engineSound = false;
    if (course.mode == content::CourseMode::Parking) {  // the level scene's parking limits
        d.settings.topSpeed = 9.0f;
        d.settings.reverseTopSpeed = 2.5f;
        d.settings.steeringLock = 30.0f;
    }
    return d;
}

}  // namespace

CourseTrialResult RunCourseTrial(const content::Course& course, const CourseTrialOptions& options) {
    // Declared before the engine so that it outlives the engine's objects, among them the TrialCar
    // that points to it.
    CourseTrialResult result;
    engine::Engine engine;
    engine.AddService(std::make_unique<engine::PhysicsWorld>());
    // The picture: a renderer, the day's sun and a camera that trails the car.
    engine::RenderService* render = nullptr;
    engine::GameObject* camera = nullptr;
    if (!options.screenshot.empty()) {
        render = engine.AddService(std::make_unique<engine::RenderService>(engine::RenderOptions{
            .backend = engine::RenderBackend::Headless, .width = 1280, .height = 720, .quality = 3}));
        content::AddSun(false);
        camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        content::AddCamera(camera, 60.0f);
    }

    content::BuildCourseObjects(course);

    const engine::VehicleDescriptor desc = LevelCar(course, options.vehicle);
    engine::GameObject* car =
        engine::VehicleBuilder::Build(desc, course.start.position + Vector3{0, 0.05f, 0},
                                      engine::Quaternion::Euler(0, course.start.heading, 0));
    auto* vc = car->GetComponent<engine::VehicleController>();
    auto* trial = car->AddComponent<TrialCar>();
    trial->result = &result;
    if (camera) content::TaxiTemplates::DressForShow(*car, options.vehicle);
    trial->resetPoint = course.start.position;
    trial->resetHeading = course.start.heading;

    CourseDriver driver(course.line);
    float bar = 0, boarding = -1;
    bool aboard = false;
    // Rounded up, so a last partial frame still runs; the frame time must be above zero. The
    // defaults give about 18000 frames.
    const int frames = static_cast<int>(std::ceil(options.timeLimit / options.frameTime));
    for (int f = 0; f < frames; ++f) {
        // Game time at the end of this frame, multiplied out rather than summed so that rounding
        // errors do not pile up over a long run.
        const float t = (f + 1) * options.frameTime;
        engine::Transform* tr = car->transform();
        CourseCarState s;
        s.position = tr->position();
        s.forward = tr->forward();
        s.speed = vc->speed();
        s.wheelbase = desc.wheelBase;
        s.steerLock = vc->settings.steeringLock;
        s.topSpeed = vc->settings.topSpeed;
        s.passengerAboard = aboard;
        const CourseDriveInput in = driver.Step(s, options.frameTime);
        vc->SteerInput(in.steer);
        // One signed pedal feeds two inputs: -0.4 gives throttle 0 and brake 0.4. Both are written
        // each frame, so neither keeps an old value.
        vc->ThrottleInput(in.pedal > 0 ? in.pedal : 0);
        vc->BrakeInput(in.pedal < 0 ? -in.pedal : 0);
        vc->HandbrakeInput(in.handbrake);

        // The passenger: the bar fills while the car stands in the spot; then the car is held for the
        // boarding.
        if (course.pickup && !aboard) {
            if (boarding < 0) {
                // Outside the spot, or at 1 m/s and more, the bar drains as fast as it fills; the
                // clamp keeps it from going into debt.
                bar += (trial->inPickup && std::fabs(vc->speed()) < 1.0f ? kBarRate : -kBarRate) *
                       options.frameTime;
                bar = std::clamp(bar, 0.0f, 1.0f);
                // A boarding time of zero or more marks the start of the boarding. From here only
                // the clock counts; the bar and the spot are no longer looked at.
                if (bar >= 1.0f) boarding = t;
            } else if (t - boarding >= kBoardingTime) {
                aboard = result.boarded = true;
            }
        }
        if (camera) {
            // Holds the car's level forward direction: subtracting it puts the eye behind the car,
            // adding it aims ahead. Dropping the height keeps the camera from swinging with the
            // car's pitch on ramps.
            const Vector3 back = Vector3{tr->forward().x, 0, tr->forward().z}.normalized();
            const Vector3 eye = options.overview ? tr->position() + Vector3{-40, 70, -50}
                                                 : tr->position() - back * 9.0f + Vector3{0, 4.0f, 0};
            camera->transform()->SetPosition(eye);
            camera->transform()->LookAt(tr->position() + back * (options.overview ? 0.0f : 6.0f));
        }
        engine.Frame(options.frameTime);
        // The window is one and a half frames wide so that rounding cannot step over it. Asked for
        // at 0 s, the picture is taken at the first frame's end, 1/60 s, still below 0.025 s.
        // Clearing the pointer keeps it to one picture.
        if (render && t >= options.screenshotAt && t < options.screenshotAt + options.frameTime * 1.5f) {
            render->SaveScreenshot(options.screenshot);
            render = nullptr;
        }

        // The order settles frames with several events: a hurdle outranks the goal, and the goal
        // outranks a fall.
        if (trial->failed) {
            result.cause = "hurdle";
            result.seconds = t;
            return result;
        }
        if (trial->finished) {
            result.completed = true;
            result.seconds = t;
            return result;
        }
        if (trial->fell) {
            trial->fell = false;
            if (result.falls > kChances) {
                result.cause = "falls";
                result.seconds = t;
                return result;
            }
            // Back at the last checkpoint, lifted and at rest, as the level's reset does.
            vc->rigidbody()->SetVelocity(Vector3::zero());
            vc->rigidbody()->SetAngularVelocity(Vector3::zero());
            car->transform()->SetPositionAndRotation(trial->resetPoint + Vector3{0, 1.6f, 0},
                                                     engine::Quaternion::Euler(0, trial->resetHeading, 0));
            // The driver must learn of the jump as well, because it follows the course line from
            // frame to frame.
            driver.Resync(trial->resetPoint);
        }
    }
    result.cause = "time";
    result.seconds = options.timeLimit;
    return result;
}

}  // namespace autopilot
