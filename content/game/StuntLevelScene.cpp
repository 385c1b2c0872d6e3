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

// Where the stored course starts (the stunt start point the level car is created at)
// and where its final spot is; a level without a course starts at the origin.
struct CoursePlaces {
    CoursePose start{{0, 0.5f, 0}, 0};
    CoursePose finish{{0, 0, 60}, 0};
};
CoursePlaces PlacesOfStoredCourse(int mode) {
    CoursePlaces at;
    if (mode == 0 || mode == 1)
        if (auto course =
                CourseLoader::Load(static_cast<CourseMode>(mode), ProfileKeys::CurrentLevel.Get(), nullptr)) {
            at.start = course->start;
            at.finish = course->finish.pose;
        }
    return at;
}

// Bursts of sparks in the taxi palette over the final spot, shown when the car parks there.
GameObject* Fireworks(const CoursePose& over) {
    GameObject* show = GameObject::Create("Fireworks");
    show->transform()->SetPositionAndRotation(over.position, engine::Quaternion::Euler({0, over.heading, 0}));
    // Behind and beside the spot: the camera swings round to the car's front as it parks.
    const Vector3 bursts[] = {{-6, 5, -6}, {6, 6, -8}, {0, 8, -12}};
    const engine::Color colours[][2] = {{engine::Color::Hex(0xFFC21A), engine::Color::white()},
                                        {engine::Color::Hex(0x35C46A), engine::Color::Hex(0xFFE07A)},
                                        {engine::Color::Hex(0xE5413B), engine::Color::Hex(0x3BB8FF)}};
    for (int i = 0; i < 3; ++i) {
        GameObject* burst = GameObject::Create("Burst", show);
        burst->transform()->SetLocalPosition(bursts[i]);
        auto* ps = burst->AddComponent<engine::ParticleSystem>();
        ps->ApplyPreset(engine::ParticlePreset::Fireworks);
        ps->settings.loop = true;
        ps->settings.playOnAwake = true;          // goes off when the show is switched on
        ps->settings.duration = 1.1f + 0.3f * i;  // out of step, so the sky never empties
        ps->settings.additive = true;
        ps->settings.palette = {colours[i][0], colours[i][1]};
    }
    show->SetActive(false);
    return show;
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

    const CoursePlaces places = PlacesOfStoredCourse(mode);
    const CoursePose& start = places.start;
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
    game->Fireworks = Fireworks(places.finish);
}

}  // namespace content
