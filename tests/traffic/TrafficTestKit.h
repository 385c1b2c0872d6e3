#pragma once
// Small fixtures for the traffic tests: straight or bent lanes of Nodes and a
// bare traffic vehicle placed on one.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/traffic/Node.h"
#include "engine/traffic/TrafficVehicle.h"

namespace traffictest {

// Nodes at the given points, linked first to last.
inline std::vector<engine::Node*> MakeLane(const std::vector<engine::Vector3>& points) {
    std::vector<engine::Node*> nodes;
    for (const engine::Vector3& p : points) {
        engine::GameObject* go = engine::GameObject::Create("Node");
        go->transform()->SetPosition(p);
        nodes.push_back(go->AddComponent<engine::Node>());
    }
    for (size_t i = 0; i + 1 < nodes.size(); ++i) {
        nodes[i]->nextNode = nodes[i + 1]->transform();
        nodes[i + 1]->previousNode = nodes[i]->transform();
    }
    return nodes;
}

// A lane along +Z from z0 with a node every 10 m up to z1.
inline std::vector<engine::Node*> StraightLane(float z0, float z1, float x = 0) {
    std::vector<engine::Vector3> points;
    for (float z = z0; z <= z1 + 0.01f; z += 10.0f) points.push_back({x, 0, z});
    return MakeLane(points);
}

inline engine::TrafficVehicle* MakeCar(engine::Node* on, float cruise = 12.0f) {
    engine::GameObject* go = engine::GameObject::Create("Car");
    auto* car = go->AddComponent<engine::TrafficVehicle>();
    car->cruiseSpeed = cruise;
    car->SetLane(on);
    return car;
}

}  // namespace traffictest
