// Renders every taxi, customer, passenger and traffic look in rows to a PNG so
// the art can be checked by eye: `templates_gallery out.png [front|side]`.
#include <cstdio>
#include <memory>
#include <string>

#include "content/templates/CharacterTemplates.h"
#include "content/templates/TaxiTemplates.h"
#include "content/templates/TrafficLooks.h"
#include "content/visuals/Visuals.h"
#include "engine/anim/AnimationService.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderService.h"
#include "engine/traffic/DestroyGameObject.h"
#include "engine/traffic/TrafficVehicle.h"
#include "engine/vehicle/VehicleVisualEffects.h"

using namespace engine;

// Builds the whole scene once, runs it for a second and saves one image. The second argument
// selects a variation: "night", "doors" and "arrow" change the taxis or the light, while "close"
// and "side" move the camera. Other values, "front" included, give the plain scene from the front.
// The exit code is 1 when there is no offscreen rendering or the image cannot be saved.
int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "gallery.png";
    const std::string view = argc > 2 ? argv[2] : "front";
    Engine engine;
    auto* render = engine.AddService(std::make_unique<RenderService>(
        RenderOptions{.backend = RenderBackend::Headless, .width = 1920, .height = 1080, .quality = 3}));
    // The service reports the backend it really got, which may differ from the one requested, so
    // this is checked before any scene is built.
    if (render->backend() != RenderBackend::Headless) {
        std::fprintf(stderr, "no offscreen GL\n");
        return 1;
    }
    engine.AddService(std::make_unique<AnimationService>());
    content::AddSun(view == "night");
    GameObject* ground = GameObject::Create("Ground");
    content::AddMesh(ground, MeshBuilder::MakePlane(400, 400), Color::Hex(0x3A3D42));

    const auto& taxis = content::TaxiTemplates::All();
    for (size_t i = 0; i < taxis.size(); ++i) {
        // Subtracting 5.5 centres a row of twelve: with 3.2 m spacing they run from x = -17.6 to
        // 17.6. The float operand also keeps the unsigned index from wrapping below zero.
        GameObject* t =
            Instantiate(taxis[i], Vector3{(i - 5.5f) * 3.2f, 0, 6.0f}, Quaternion::Euler(0, 150, 0));
        if (view == "night")
            if (auto* fx = t->GetComponent<VehicleVisualEffects>()) fx->lowBeamHeadlightsOn = true;
        if (view == "doors")
            for (const char* side : {"CarPointsLeft", "CarPointsRight"})
                t->transform()->Find(side)->Find("Door")->gameObject()->GetComponent<Animator>()->SetBool(
                    "open", true);
        // The arrow is inactive in the template, so it has to be switched on to appear.
        if (view == "arrow") t->transform()->Find("Arrow")->gameObject()->SetActive(true);
    }
    const auto& customers = content::CharacterTemplates::Customers();
    for (size_t i = 0; i < customers.size(); ++i) {
        GameObject* c =
            Instantiate(customers[i], Vector3{(i - 5.5f) * 1.4f, 0, 0.5f}, Quaternion::Euler(0, 180, 0));
        auto* a = c->transform()->Find("Character")->gameObject()->GetComponent<Animator>();
        // Poses cycle by index: customers 0, 3 and 6 keep the default, 1, 4 and 7 wave, and 2, 5
        // and 8 walk.
        if (i % 3 == 1) a->Play("Wave");
        if (i % 3 == 2) a->SetBool("walk", true);
    }
    const auto& passengers = content::CharacterTemplates::Passengers();
    // The offset of 11 moves this row to the right of the customers: five passengers stand from x
    // = 8.6 to 13.4, while twelve customers end at 7.7.
    for (size_t i = 0; i < passengers.size(); ++i)
        Instantiate(passengers[i], Vector3{(i - 2.0f) * 1.2f + 11, 0, 0.5f}, Quaternion::Euler(0, 180, 0));
    const auto& cars = content::TrafficLooks::Cars();
    // With no lane and no player the traffic components would retire these at once.
    auto still = [](GameObject* go) {
        // Goes through every component and disables just the two kinds that act on traffic,
        // leaving the rest as spawned.
        for (Component* c : go->GetComponents<Component>())
            if (dynamic_cast<TrafficVehicle*>(c) || dynamic_cast<DestroyGameObject*>(c)) c->SetEnabled(false);
    };
    for (size_t i = 0; i < cars.size(); ++i)
        still(Instantiate(cars[i], Vector3{(i - 3.5f) * 3.4f, 0, 14}, Quaternion::Euler(0, 120, 0)));
    const auto& bikes = content::TrafficLooks::Bikes();
    for (size_t i = 0; i < bikes.size(); ++i)
        still(Instantiate(bikes[i], Vector3{(i - 1.0f) * 2.0f - 12, 0, 2}, Quaternion::Euler(0, 120, 0)));
    const auto& people = content::TrafficLooks::Pedestrians();
    for (size_t i = 0; i < people.size(); ++i)
        Instantiate(people[i], Vector3{(i - 4.5f) * 1.3f, 0, -3}, Quaternion::Euler(0, 200, 0));

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    content::AddCamera(camGo, 50.0f);
    if (view == "close") {
        // Aims near the fourth taxi, which stands at x = -8, z = 6.
        camGo->transform()->SetPosition({-6, 4, -4});
        camGo->transform()->LookAt(Vector3{-8, 0.8f, 5});
    } else if (view == "side") {
        camGo->transform()->SetPosition({3, 3.2f, 0.5f});
        // Aims between the eighth and ninth taxis, at x = 4.8 and x = 8.
        camGo->transform()->LookAt(Vector3{6.5f, 0.8f, 6});
    } else {
        camGo->transform()->SetPosition({0, 11, -17});
        camGo->transform()->LookAt(Vector3{0, 0.5f, 5});
    }
    // Animation needs simulated time before the capture, so that walks, waves and opening doors
    // are seen in motion rather than in their first pose.
    engine.RunFor(1.0);
    if (!render->SaveScreenshot(out)) return 1;
    std::printf("saved %s\n", out.c_str());
    return 0;
}
