// The vehicle camera controller on a real car: its mode list and switching,
// the sound inside the car, target acquisition and its real-time clock.
#include "content/templates/TaxiTemplates.h"
#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleEngineSound.h"
#include "engine/vehicle/VehicleViewConfig.h"
#include "game/camera/VehicleCameraControllerNew.h"
#include "tests/game/GameFixture.h"

using engine::GameObject;
using engine::Vector3;
using Type = engine::VehicleCameraMode::Type;

class VehicleCameraController : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game->AddService(std::make_unique<engine::InputService>());
        engine::VirtualInput::Reset();
        engine::AudioListener::SetVolume(1);
    }
    void TearDown() override {
        engine::VirtualInput::Reset();
        engine::Time::SetTimeScale(1);
        GameFixture::TearDown();
    }
    GameObject* Car() {
        GameObject* car = engine::Instantiate(content::TaxiTemplates::Get(0));
        car->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return car;
    }
    // The controller on a camera behind the origin, viewing `what`.
    VehicleCameraControllerNew* Controller(GameObject* what) {
        GameObject* camObject = GameObject::Create("Camera");
        camObject->transform()->SetPosition({0, 3, -8});
        camObject->SetActive(false);
        auto* c = camObject->AddComponent<VehicleCameraControllerNew>();
        c->target = what ? what->transform() : nullptr;
        camObject->SetActive(true);
        Frames(1);
        return c;
    }
    void Press(const char* key) {
        engine::Input::InjectKey(key, true);
        Frames(1);
        engine::Input::InjectKey(key, false);
        Frames(1);
    }
};

TEST_F(VehicleCameraController, ThreeListedModesInOrderAndTheSoundInside) {
    GameObject* car = Car();
    VehicleCameraControllerNew* c = Controller(car);
    const auto& modes = c->cameraModes();
    ASSERT_EQ(modes.size(), 3u);
    EXPECT_EQ(modes[0]->type(), Type::AttachTo);
    EXPECT_EQ(modes[1]->type(), Type::SmoothFollow);
    EXPECT_EQ(modes[2]->type(), Type::MouseOrbit);
    EXPECT_EQ(c->lookAt.type(), Type::LookAt);  // made, but no way into it from the list
    EXPECT_EQ(c->free.type(), Type::Free);
    for (auto* m : modes) EXPECT_EQ(m->controller.get(), c);
    EXPECT_EQ(c->mode, 1);

    // Without the car's sound assigned the volume stays.
    c->NextCameraMode();
    c->NextCameraMode();
    EXPECT_EQ(c->mode, 0);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
    c->NextCameraMode();

    c->VehicleAudioController = car->GetComponent<engine::VehicleEngineSound>();
    ASSERT_TRUE(c->VehicleAudioController);
    struct Step {
        int mode;
        float volume;
    };
    const Step steps[] = {{2, 1.0f}, {0, 0.25f}, {1, 1.0f}};
    int press = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.mode);
        // The button, the key C and the touch "Camera" button all step the list.
        if (press == 0) c->NextCameraMode();
        if (press == 1) Press("C");
        if (press == 2) {
            engine::VirtualInput::SetButton("Camera", true);
            Frames(2);
            engine::VirtualInput::SetButton("Camera", false);
        }
        ++press;
        Frames(1);
        EXPECT_EQ(c->mode, s.mode);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), s.volume);
    }
    // Hot keys 1, 2 and 3 pick a mode straight away (and leave the volume alone).
    for (int k = 1; k <= 3; ++k) {
        Press(std::to_string(k).c_str());
        EXPECT_EQ(c->mode, k - 1);
    }
    // The inside view sits on the driver's eye and turns with the car.
    Press("1");
    auto* view = car->GetComponent<engine::VehicleViewConfig>();
    EXPECT_EQ(c->transform()->position(), view->driverView->position());
    // A disabled controller does not step.
    c->SetEnabled(false);
    c->NextCameraMode();
    EXPECT_EQ(c->mode, 0);
}

TEST_F(VehicleCameraController, TheTargetIsTheLookAtPointOrTheTargetAtItsCentreOfMass) {
    struct Case {
        const char* what;
        bool viewConfig, lookAtPoint, body;
    };
    const Case cases[] = {
        {"a car with its view configuration", true, true, true},
        {"a configuration without a look-at point", true, false, true},
        {"a plain body", false, false, true},
        {"a plain object", false, false, false},
    };
    ForEachFresh(cases, [&](const Case& c) {
        SCOPED_TRACE(c.what);
        GameObject* thing = nullptr;
        if (c.viewConfig) {
            thing = Car();
            if (!c.lookAtPoint) thing->GetComponent<engine::VehicleViewConfig>()->lookAtPoint = nullptr;
        } else {
            thing = GameObject::Create("Crate");
            if (c.body) thing->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        }
        if (auto* body = thing->GetComponent<engine::Rigidbody>()) body->SetCenterOfMass({0, 0.5f, 1.0f});
        thing->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
        auto* view = thing->GetComponent<engine::VehicleViewConfig>();
        VehicleCameraControllerNew* cam = Controller(thing);
        if (c.lookAtPoint) {
            EXPECT_EQ(cam->target.get(), view->lookAtPoint.get());
        } else {
            EXPECT_EQ(cam->target.get(), thing->transform());
        }
        // The configuration reaches the modes whether or not it names a look-at point.
        EXPECT_FLOAT_EQ(cam->smoothFollow.distance, c.viewConfig ? view->viewDistance : 6.5f);
        // The chase view aims at the centre of mass turned with the body (the look-at point has none).
        Frames(240);
        const bool offset = c.body && !c.lookAtPoint;
        const Vector3 aim = cam->target->position() + (offset ? Vector3(1.0f, 0.5f, 0) : Vector3::zero());
        const Vector3 toAim = (aim - cam->transform()->position()).normalized();
        EXPECT_GT(Vector3::Dot(toAim, cam->transform()->forward()), 0.999f);
    });
}

TEST_F(VehicleCameraController, ANewTargetIsTakenUpOnTheNextFrame) {
    GameObject* first = Car();
    VehicleCameraControllerNew* cam = Controller(first);
    GameObject* second = GameObject::Create("Bus");
    auto* body = second->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetCenterOfMass({0, 2, 0});
    second->transform()->SetPosition({40, 0, 0});
    cam->target = second->transform();
    Frames(1);
    EXPECT_EQ(cam->target.get(), second->transform());
    EXPECT_NEAR((cam->transform()->position() - Vector3(40, 2, 0)).magnitude(), cam->smoothFollow.distance,
                3.0f)
        << "reset straight behind the new target's centre of mass";
}

TEST_F(VehicleCameraController, SlowMotionDoesNotSlowTheCamera) {
    // The same chase, once at full speed and once at 0.4, on real time and on game time.
    auto chase = [&](float scale, bool unscaled) {
        TearDown();
        SetUp();
        GameObject* car = Car();
        VehicleCameraControllerNew* cam = Controller(car);
        cam->useUnscaledTime = unscaled;
        engine::Time::SetTimeScale(scale);
        for (int i = 0; i < 30; ++i) {
            car->transform()->SetPosition(car->transform()->position() + Vector3(0, 0, 0.3f));
            Frames(1);
        }
        return cam->transform()->position();
    };
    const Vector3 full = chase(1.0f, true);
    EXPECT_EQ(chase(0.4f, true), full);
    EXPECT_GT((chase(0.4f, false) - full).magnitude(), 0.5f) << "on game time it lags further behind";
}
