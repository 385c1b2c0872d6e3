#include <algorithm>

#include "content/city/CityLayers.h"
#include "content/city/CityLayout.h"
#include "content/city/MinimapCamera.h"
#include "content/game/GamePlayEnvironmentLoader.h"
#include "content/game/GamePlayHud.h"
#include "content/game/GameScenes.h"
#include "content/templates/CharacterTemplates.h"
#include "content/templates/RideTemplates.h"
#include "content/templates/TaxiTemplates.h"
#include "content/visuals/Visuals.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/VehicleFollowCamera.h"
#include "game/levels/LevelCounts.h"
#include "game/levels/LevelPropertiesCareerMode.h"
#include "game/menu/TimerScript.h"
#include "game/taxi/FinalPoint.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/LevelFinalPoint.h"
#include "game/taxi/PickPointsCustomers.h"
#include "game/taxi/ReturnToRoad.h"
#include "game/taxi/SpawnHandler.h"
#include "game/vehicle/VehicleStandardInput.h"

namespace content {
namespace {

using engine::GameObject;

constexpr float kRiverBedDepth = -3.0f;  // the river channel's floor, metres (the city's generator digs it)

GameObject* Node(const std::string& name, GameObject* parent, bool active = true) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetActive(active);
    return go;
}

// The live city's lanes and ground, for putting a stranded taxi back on the road.
ReturnToRoad::Streets StreetsOfTheCity() {
    ReturnToRoad::Streets s;
    s.nearestLane = [](const engine::Vector3& near, engine::Vector3& point, engine::Vector3& along) {
        const CityLayout* city = CityLayout::Current();
        float best = 1e30f;
        for (const CityLaneChain& lane : city ? city->laneChains : std::vector<CityLaneChain>{})
            for (size_t i = 0; i + 1 < lane.points.size(); ++i) {
                engine::Vector3 a = lane.points[i], ab = lane.points[i + 1] - a;
                float t = engine::Mathf::Clamp01(engine::Vector3::Dot(near - a, ab) /
                                                 std::max(1e-6f, ab.sqrMagnitude()));
                engine::Vector3 q = a + ab * t, d = q - near;
                if (d.x * d.x + d.z * d.z < best) best = d.x * d.x + d.z * d.z, point = q, along = ab;
            }
        return best < 1e30f;
    };
    s.groundAt = [](float x, float z, bool& building) {
        const CityLayout* city = CityLayout::Current();
        building = city && city->BuildingAt(x, z) >= 0;
        // Over the channel (under a bridge, and where it runs on past the city's edge) the river bed is
        // the floor: a taxi in the water is the water's to fail.
        const bool river = city && z >= city->river.bounds.z0 && z <= city->river.bounds.z1;
        return river ? kRiverBedDepth : 0.0f;
    };
    return s;
}

}  // namespace

void BuildGamePlay(engine::Scene&) {
    // Opened on its own (the loading-screen path) the gameplay has no city under it
    // yet: the loader adds the chosen city first and then builds the gameplay over it.
    if (!CityLayout::Current()) {
        GameObject::Create("GamePlayEnvironmentLoader")->AddComponent<GamePlayEnvironmentLoader>();
        return;
    }
    BuildGamePlayObjects(CityLayout::Current());
}

void BuildGamePlayObjects(const CityLayout* city) {
    // The taxi's travelling spot volume looks for customer spots only: everything else it
    // sweeps over (buildings, roads, traffic) would cost overlap tests every physics step.
    for (int layer = 0; layer < 32; ++layer)
        engine::Physics::IgnoreLayerCollision(TaxiTemplates::kPointsLayer, layer,
                                              layer != city_layers::kIgnoreCamera);

    // The spawner comes first: the controller's creation reads the vehicle in play from it.
    auto* spawner = GameObject::Create("SpawnHandler")->AddComponent<SpawnHandler>();
    spawner->all_Taxis = TaxiTemplates::All();
    spawner->characters = CharacterTemplates::Customers();
    spawner->spawnCube = RideTemplates::ReachPoint();
    spawner->startPoints = [] {
        std::vector<SpawnHandler::StartPoint> out;
        if (const CityLayout* city = CityLayout::Current())
            for (const CityStart& p : city->startPoints) {
                engine::Ref<FinalPoint> first;
                if (p.firstRideSpot >= 0 && static_cast<size_t>(p.firstRideSpot) < city->spots.size())
                    if (GameObject* spot = city->spots[static_cast<size_t>(p.firstRideSpot)].object.get())
                        first = spot->GetComponent<FinalPoint>();
                out.push_back({p.position, p.rotation, first});
            }
        return out;
    };
    spawner->onPlayerChanged = [](GameObject* car) {
        if (MinimapCamera* map = engine::FindObjectOfType<MinimapCamera>()) map->SetPlayer(car);
        if (!car->GetComponent<ReturnToRoad>()) car->AddComponent<ReturnToRoad>();
    };
    ReturnToRoad::streets = StreetsOfTheCity();
    GameObject* cameraObj = GameObject::Create("RccCamera");
    auto* streetCamera = AddCamera(cameraObj, 60.0f)->GetComponent<engine::Camera>();
    streetCamera->depth = 1.0f;
    streetCamera->cullingMask &= ~city_layers::kMapMarkerMask;  // map markers are for the minimap only
    spawner->RccCamera = cameraObj->AddComponent<engine::VehicleFollowCamera>();

    GameObject* controller = GameObject::Create("GamePlayController");
    auto* timer = controller->AddComponent<TimerScript>();
    auto* g = controller->AddComponent<GamePlayScript>();
    BuildGamePlayHud(*g, *timer);
    if (g->rccButtons) spawner->inp = g->rccButtons->GetComponent<VehicleStandardInput>();

    // The city's own parts that the gameplay shows and hides: its career pick points,
    // signals, traffic and rain. Without a city there is nothing to show.
    if (city) {
        g->PickPoints = city->pickPointsRoot;
        g->Signals = city->signalsRoot;
        g->TrafficData = city->trafficRoot;
        g->rain = city->rain;
    }
    if (engine::GameObject* picks = g->PickPoints.get()) {
        picks->SetActive(false);  // shown by the gameplay once it is up, in career mode
        picks->AddComponent<PickPointsCustomers>();
    }
    spawner->CharacterPickPoints.push_back(g->PickPoints);
    // Customers cross the road to the taxi: their boarding walk may use roads and pavements.
    GameObject* walker = Node("ReferenceAgent", nullptr, false);
    auto* reference = walker->AddComponent<engine::NavMeshAgent>();
    reference->areaMask = (1 << engine::NavMesh::kWalkableArea) | (1 << engine::NavMesh::kRoadArea);
    g->agent = reference;
    g->line = Node("RouteLine", nullptr);
    g->line.get()->SetLayer(city_layers::kRoute);  // drawn on the street and on the minimap

    // The numbered career levels of the taxi level mode: each starts the taxi on a
    // lane of the city and has one customer waiting at a spot, whose destination
    // is that spot's. The route line first leads to the customer.
    GameObject* levels = Node("CareerLevels", nullptr);
    for (int i = 0; i < LevelCounts::kCareer; ++i) {
        GameObject* root = Node("Level " + std::to_string(i + 1), levels, false);
        auto* props = root->AddComponent<LevelPropertiesCareerMode>();
        GameObject* start = Node("StartPosition", root);
        GameObject* target = Node("StartPointTarget", root);
        Node("Marker", target);
        GameObject* toCustomer = Node("Target", target);
        props->StartPosition = start->transform();
        props->StartPointTarget = target->transform();
        g->Levels.push_back(root);
        if (!city || city->startPoints.empty() || city->spots.empty()) {
            start->transform()->SetLocalPosition({20.0f * i, 0.5f, 0});
            toCustomer->transform()->SetLocalPosition({0, 0, 100.0f + 40.0f * i});
            continue;
        }
        const CityPose& from = city->startPoints[static_cast<size_t>(i) % city->startPoints.size()];
        start->transform()->SetPositionAndRotation(from.position, from.rotation);
        const CitySpot& spot = city->spots[static_cast<size_t>(i * 7 + 3) % city->spots.size()];
        target->transform()->SetPosition(spot.lanePoint);
        toCustomer->transform()->SetPosition(spot.lanePoint);
        GameObject* waiting = Node("CustomerSpot", root);
        if (spot.object)
            waiting->transform()->SetPositionAndRotation(spot.position, spot.object->transform()->rotation());
        auto* level = waiting->AddComponent<LevelFinalPoint>();
        if (spot.object)
            if (auto* own = spot.object->GetComponent<FinalPoint>())
                level->FinalPosition = own->FinalPosition;
    }
}

}  // namespace content
