#include "content/game/GamePlayHudParts.h"
#include "content/game/GameScenes.h"
#include "content/game/StuntLevelDressing.h"
#include "content/game/StuntLevelHud.h"
#include "content/levels/CourseBuilder.h"
#include "content/levels/CourseLoader.h"
#include "content/templates/LevelCarTemplates.h"
#include "content/visuals/Visuals.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/vehicle/VehicleController.h"
#include "game/camera/CameraFollow.h"
#include "game/camera/OnBlink.h"
#include "game/data/ProfileKeys.h"
#include "game/levels/GameManagerScript.h"
#include "game/levels/LevelsHandler.h"
#include "game/levels/StartCamScript.h"
#include "game/vehicle/VehicleManagerScript.h"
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

// Where the stored course starts: the stunt start point the level car is created at.
CoursePose CourseStart(int mode) {
    CoursePose start{{0, 0.5f, 0}, 0};
    if (mode == 0 || mode == 1)
        if (auto course =
                CourseLoader::Load(static_cast<CourseMode>(mode), ProfileKeys::CurrentLevel.Get(), nullptr))
            start = course->start;
    return start;
}

// The level's vehicle manager, which creates the stored car at the start when it wakes
// (after the scene is built); the car binds itself to the HUD and the cameras as it starts.
void PlaceLevelCar(const CoursePose& at) {
    GameObject* start = GameObject::Create("CarStartPos");
    start->transform()->SetPositionAndRotation(at.position + Vector3{0, 0.4f, 0},
                                               engine::Quaternion::Euler({0, at.heading, 0}));
    GameObject* managerObj = GameObject::Create("VehicleManager");
    managerObj->SetActive(false);  // woken once its cars and start are set
    auto* manager = managerObj->AddComponent<VehicleManagerScript>();
    manager->carStartPos = start->transform();
    manager->Cars = LevelCarTemplates::All();
    managerObj->SetActive(true);
}

}  // namespace

void BuildStuntLevel(engine::Scene&) {
    const int mode = ProfileKeys::LevelMode.Get();
    GameObject* controller = GameObject::Create("GameManager");
    auto* game = controller->AddComponent<GameManagerScript>();
    AddLights(*game);

    const CoursePose start = CourseStart(mode);
    StuntLevelDressing dressing =
        BuildStuntLevelDressing(start.position, start.heading, start.position.y + 8.0f);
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
    game->ParkingBar = hud.parkingBar;
    game->CoinsParticles = gameplay_hud::CoinSparkleTemplate();

    // The course of the stored level, created by the catalogue before the first frame.
    auto* catalogue = GameObject::Create("LevelsHandler")->AddComponent<LevelsHandler>();
    catalogue->Levels = CourseTemplates(CourseMode::Stunt);
    catalogue->ParkingLevel = CourseTemplates(CourseMode::Parking);
    PlaceLevelCar(start);

    // An obstacle the car hits blinks.
    GameObject::Create("OnBlink")->AddComponent<OnBlink>();

    GameObject* cameraObj = GameObject::Create("MainCamera");
    cameraObj->SetTag("MainCamera");
    AddCamera(cameraObj, 60.0f)->GetComponent<engine::Camera>()->depth = 1.0f;
    cameraObj->transform()->SetPosition(start.position + Vector3{0, 4, -9});
    game->myMainCamera = cameraObj;
    game->Cam = cameraObj;
    auto* follow = cameraObj->AddComponent<CameraFollow>();
    follow->resetButton = game->resetBtn;
    GameObject* fireworks = GameObject::Create("Fireworks", cameraObj);
    fireworks->transform()->SetLocalPosition({0, 3.0f, 14.0f});
    fireworks->AddComponent<engine::ParticleSystem>()->ApplyPreset(engine::ParticlePreset::Fireworks);
    fireworks->SetActive(false);
    game->Fireworks = fireworks;
}

}  // namespace content
