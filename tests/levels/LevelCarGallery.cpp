// Renders level cars with their seated driver and a seated passenger holding
// on, whole and with the cabin cut away, and a row of taxis wearing each rim,
// so the seats, hands, feet and rims can be checked by eye:
// `level_car_gallery out.png [side|top]`.
#include <cstdio>
#include <memory>
#include <string>

#include "content/templates/CharacterTemplates.h"
#include "content/templates/LevelCarTemplates.h"
#include "content/templates/RimTemplates.h"
#include "content/templates/TaxiTemplates.h"
#include "content/visuals/Visuals.h"
#include "engine/anim/AnimationService.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"
#include "game/levels/CharacterSittingScript.h"
#include "game/levels/IKScriptPassenger.h"
#include "game/levels/PassengerIkPoints.h"
#include "game/vehicle/VehicleInfoGameplay.h"

using namespace engine;

namespace {

// A passenger on seat `seat` of `car` as the pick-up spot leaves one: on the
// seat point, in the seated pose, limbs pinned to the seat's points.
void SeatPassenger(GameObject& car, int seat, int model) {
    auto* seating = car.GetComponent<CharacterSittingScript>();
    Transform* point = seating->passengerPosition[seat % seating->passengerPosition.size()].get();
    GameObject* holder = GameObject::Create("PassengerHolder", &car);
    holder->transform()->SetParent(point, false);
    GameObject* p = Instantiate(content::CharacterTemplates::Passengers()[model], holder->transform());
    auto* animator = p->GetComponentInChildren<Animator>();
    animator->Play("sitCar", 1.0f);
    auto* pose = p->GetComponentInChildren<IKScriptPassenger>(true);
    auto* points = point->gameObject()->GetComponent<PassengerIkPoints>();
    pose->rightPoint = points->rightPoint;
    pose->leftPoint = points->leftPoint;
    pose->Lfoot = points->Lfoot;
    pose->RFoot = points->RFoot;
    pose->SetEnabled(true);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "level-cars.png";
    const std::string view = argc > 2 ? argv[2] : "side";
    Engine engine;
    auto* render = engine.AddService(std::make_unique<RenderService>(
        RenderOptions{.backend = RenderBackend::Headless, .width = 1920, .height = 1080, .quality = 3}));
    if (render->backend() != RenderBackend::Headless) {
        std::fprintf(stderr, "no offscreen GL\n");
        return 1;
    }
    engine.AddService(std::make_unique<PhysicsWorld>());
    engine.AddService(std::make_unique<AnimationService>());
    content::AddSun(false);
    GameObject* ground = GameObject::Create("Ground");
    content::AddMesh(ground, MeshBuilder::MakePlane(400, 400), Color::Hex(0x3A3D42));
    ground->transform()->SetPosition({0, -0.1f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({400, 0.2f, 400});

    const int shown[] = {0, 3, 8, 5};  // a hatchback, a rickshaw, a sports car, a van
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 4; ++i) {
            GameObject* car =
                Instantiate(content::LevelCarTemplates::All()[shown[i]],
                            Vector3{(i - 1.5f) * 6.0f, 0.3f, row * 6.0f}, Quaternion::Euler(0, 90, 0));
            SeatPassenger(*car, 2 + i, i);
            if (row == 1)  // cut away: the cabin and body hidden, the people and seats left
                for (const char* part : {"Cabin", "Body"})
                    if (Transform* t = car->transform()->Find(part))
                        for (auto* r : t->gameObject()->GetComponentsInChildren<MeshRenderer>(true))
                            r->SetEnabled(false);
        }

    // In front, side on: a taxi in each rim.
    const int rims = static_cast<int>(content::RimTemplates::All().size());
    for (int i = 0; i < rims; ++i) {
        GameObject* taxi = Instantiate(content::TaxiTemplates::Get(i % 3 == 2 ? 4 : i % 3),
                                       Vector3{(i - 2.0f) * 5.0f, 0.3f, -6.0f}, Quaternion::Euler(0, 90, 0));
        auto* fitter = taxi->GetComponent<VehicleInfoGameplay>();
        fitter->rimNumber = i - 1;
        fitter->Add();
    }

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    content::AddCamera(camGo, 40.0f);
    if (view == "top") {
        camGo->transform()->SetPosition({0, 14, 2});
        camGo->transform()->LookAt(Vector3{0, 0.5f, 3.5f});
    } else {
        camGo->transform()->SetPosition({2, 5.0f, -17});
        camGo->transform()->LookAt(Vector3{0, 0.8f, 3.0f});
    }
    engine.RunFor(9.0);  // the drivers slide in and take the wheel
    if (!render->SaveScreenshot(out)) return 1;
    std::printf("saved %s\n", out.c_str());
    return 0;
}
