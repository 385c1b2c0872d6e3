// The night city as the gameplay shows it, on every way in: the taxi drives
// with headlights, tail lights and a glowing roof sign and keeps its yellow,
// the on-screen controls carry a light rim, and 30 s in the city's rain falls
// around the camera. By day none of it.
#include "GameFixture.h"
#include "content/city/CameraRain.h"
#include "content/city/CityLayout.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/VehicleVisualEffects.h"
#include "game/menu/VehicleSelection.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/SpawnHandler.h"

using engine::GameObject;

using Night = GameFixture;

namespace {

bool Shown(GameObject* car, const std::string& light) {
    engine::Transform* t = car->transform()->Find(light);
    return t && t->gameObject()->activeInHierarchy();
}

// The lit paint of the body: its material colour over the day's white.
engine::Color BodyTint(GameObject* car) {
    for (engine::MeshRenderer* r : car->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (r->gameObject()->name() == "BodyLook") return r->material()->color;
    return engine::Color::black();
}

}  // namespace

TEST_F(Night, TheNightCityLightsTheTaxiAndRainsAfterThirtySeconds) {
    struct Case {
        const char* open;    // the scene opened first
        const char* garage;  // the garage's environment choice
        bool night;
    };
    const Case cases[] = {Case{"CityDay", "CityDay", false}, Case{"CityNight", "CityDay", true},
                          Case{"_GamePlay", "CityNight", true}};
    ForEachFresh(cases, [&](Case c) {
        SCOPED_TRACE(c.open);
        VehicleSelection::CurrentEnvName = c.garage;
        VehicleSelection::nightenv = c.garage == std::string("CityNight");
        game->scenes().LoadSceneNow(c.open);
        Run(3.0);
        GamePlayScript* g = GamePlayScript::_instance.get();
        GameObject* taxi = SpawnHandler::Selected_Taxi.get();
        ASSERT_TRUE(g && taxi);
        EXPECT_EQ(VehicleSelection::CurrentEnvName, c.night ? "CityNight" : "CityDay")
            << "restart reopens this city";

        for (const char* light : {"Headlight L", "Headlight R", "Tail Light L", "Tail Light R"})
            EXPECT_EQ(Shown(taxi, light), c.night) << light;
        engine::Transform* sign = nullptr;
        for (engine::MeshRenderer* r : taxi->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (r->gameObject()->name() == "RoofSign") sign = r->transform();
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(sign->gameObject()->GetComponent<engine::MeshRenderer>()->material()->shading ==
                      engine::Shading::Unlit,
                  c.night);
        // Under the night's blue ambient the paint is lifted most in red, least in blue, so it stays yellow.
        const engine::Color tint = BodyTint(taxi);
        if (c.night) {
            EXPECT_GT(tint.r, tint.b);
            EXPECT_GT(tint.b, 1.0f);
        } else {
            EXPECT_FLOAT_EQ(tint.r, 1.0f);
        }
        EXPECT_EQ(GameObject::Find("NightRim") != nullptr, c.night) << "the controls' night rim";

        ASSERT_TRUE(g->rain);
        EXPECT_FALSE(g->rain->activeSelf()) << "dry at the start";
        Run(28.5);  // the weather first turns 30 s after the gameplay starts
        EXPECT_EQ(g->isRain, c.night);
        auto* rain = g->rain->GetComponent<content::CameraRain>();
        ASSERT_NE(rain, nullptr);
        if (!c.night) {
            EXPECT_EQ(rain->LiveStreaks(), 0);
            return;
        }
        EXPECT_GT(rain->LiveStreaks(), 100);
        engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        const engine::Vector3 at = g->rain->transform()->position(), eye = cam->transform()->position();
        EXPECT_LT(engine::Vector3::Distance({at.x, 0, at.z}, {eye.x, 0, eye.z}), 15.0f)
            << "the rain falls around the view";
        EXPECT_GT(at.y, eye.y);
    });
}
