#include "content/game/GamePlayHudParts.h"
#include "content/game/GameScenes.h"
#include "content/game/StuntLevelDressing.h"
#include "content/game/StuntLevelHud.h"
#include "content/templates/TaxiTemplates.h"
#include "content/visuals/Visuals.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleFollowCamera.h"
#include "game/data/ProfileKeys.h"
#include "game/levels/CarScript.h"
#include "game/levels/GameManagerScript.h"
#include "game/levels/StartCamScript.h"
#include "game/vehicle/VehicleStandardInput.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector3;

// The two suns: the stunt courses' high midday light, and a lower, warmer
// evening light for the parking lot among its buildings.
void AddLights(GameManagerScript& game) {
    GameObject* stunt = AddSun(false);
    stunt->SetName("StuntDirectionalLight");
    game.stuntDirectionalLight = stunt;
    GameObject* parking = AddSun(false);
    parking->SetName("ParkingDirectionLight");
    parking->transform()->SetRotation(
        engine::Quaternion::LookRotation(Vector3{0.5f, -0.8f, 0.35f}.normalized()));
    if (auto* light = parking->GetComponent<engine::Light>()) {
        light->color = engine::Color::Hex(0xFFE6C4);
        light->intensity *= 0.9f;
    }
    parking->SetActive(false);
    game.ParkingDirectionLight = parking;
}

engine::AudioSource* CountSound(GameObject* owner, const char* clip) {
    GameObject* go = GameObject::Create(std::string("Sound_") + clip, owner);
    auto* source = go->AddComponent<engine::AudioSource>();
    source->clip = engine::ClipLibrary::Get(clip);
    source->playOnAwake = false;
    return source;
}

// The level car and its ground until the course and the level's vehicle manager provide them.
GameObject* PlaceLevelCar(GameManagerScript& game) {
    int vehicle = ProfileKeys::CurrentVehicle.Get();
    if (vehicle < 0 || vehicle >= TaxiTemplates::kCount) vehicle = 0;
    GameObject* ground = GameObject::Create("Ground");
    auto* floor = ground->AddComponent<engine::BoxCollider>();
    floor->SetSize({400, 0.2f, 400});
    ground->transform()->SetPosition({0, -0.1f, 0});
    for (int ix = -2; ix < 2; ++ix)
        for (int iz = -2; iz < 2; ++iz) {
            GameObject* tile = GameObject::Create("Grass", ground);
            AddMesh(tile, engine::MeshBuilder::MakeBox({100, 0.2f, 100}), engine::Color::Hex(0x6DBB4A));
            tile->transform()->SetLocalPosition({ix * 100.0f + 50.0f, 0, iz * 100.0f + 50.0f});
        }
    GameObject* finish = GameObject::Create("FinishSpot");
    finish->SetTag("FinishPoint");
    finish->transform()->SetPosition({0, 1.0f, 120.0f});
    auto* box = finish->AddComponent<engine::BoxCollider>();
    box->SetSize({4, 2, 6});
    box->SetIsTrigger(true);
    GameObject* car =
        engine::Instantiate(TaxiTemplates::Get(vehicle), Vector3{0, 0.5f, 0}, engine::Quaternion::identity());
    car->SetTag("Player");
    auto* script = car->AddComponent<CarScript>();
    (void)script;
    if (game.inp) game.inp->target = car->GetComponent<engine::VehicleController>();
    return car;
}

}  // namespace

void BuildStuntLevel(engine::Scene&) {
    const int mode = ProfileKeys::LevelMode.Get();
    GameObject* controller = GameObject::Create("GameManager");
    auto* game = controller->AddComponent<GameManagerScript>();
    AddLights(*game);

    StuntLevelDressing dressing = BuildStuntLevelDressing();
    game->StartPoint = dressing.startPoint;
    game->StuntLevelStartEffect = dressing.startEffect;
    game->EndPoint = dressing.endPoint;
    game->PessangerBusPoint = dressing.busPoint;
    game->ParkingBuildings = dressing.parkingBuildings;

    // The intro camera draws over the follow camera until its count-down ends.
    GameObject* introObj = GameObject::Create("IntroCamera");
    AddCamera(introObj, 55.0f)->GetComponent<engine::Camera>()->depth = 2.0f;
    auto* intro = introObj->AddComponent<StartCamScript>();
    intro->a3 = CountSound(introObj, "three");
    intro->a2 = CountSound(introObj, "two");
    intro->a1 = CountSound(introObj, "one");
    intro->gosound = CountSound(introObj, "go");
    StuntLevelHudParts hud = BuildStuntLevelHud(*game, *intro);
    (void)hud;
    game->CoinsParticles = gameplay_hud::CoinSparkleTemplate();

    GameObject* cameraObj = GameObject::Create("MainCamera");
    cameraObj->SetTag("MainCamera");
    AddCamera(cameraObj, 60.0f)->GetComponent<engine::Camera>()->depth = 1.0f;
    game->myMainCamera = cameraObj;
    game->Cam = cameraObj;
    auto* follow = cameraObj->AddComponent<engine::VehicleFollowCamera>();
    follow->parkingView = mode == 1;
    GameObject* fireworks = GameObject::Create("Fireworks", cameraObj);
    fireworks->transform()->SetLocalPosition({0, 3.0f, 14.0f});
    fireworks->AddComponent<engine::ParticleSystem>()->ApplyPreset(engine::ParticlePreset::Fireworks);
    fireworks->SetActive(false);
    game->Fireworks = fireworks;

    GameObject* car = PlaceLevelCar(*game);
    follow->SetPlayerVehicle(car->GetComponent<engine::VehicleController>());
    intro->lookAt = car->transform();
}

}  // namespace content
