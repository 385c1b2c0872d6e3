#pragma once
// A headless engine with a physics world, helpers to place boxes, and a
// component that records the physics callbacks it receives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physicstest {

using namespace engine;

// Records "Enter:<other object>", "Stay:...", "Exit:...", "Collision:<other object>".
class EventLog : public Component {
public:
    std::vector<std::string> lines;
    Collision lastCollision;
    std::function<void(Collider*)> onEnter;  // optional action inside the callback

    void OnTriggerEnter(Collider* other) override {
        lines.push_back("Enter:" + other->name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(Collider* other) override { lines.push_back("Stay:" + other->name()); }
    void OnTriggerExit(Collider* other) override { lines.push_back("Exit:" + other->name()); }
    void OnCollisionEnter(const Collision& c) override {
        lines.push_back("Collision:" + c.gameObject->name());
        lastCollision = c;
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }
};

struct PhysicsScene {
    Engine engine;
    PhysicsWorld* world;
    PhysicsScene() { world = engine.AddService(std::make_unique<PhysicsWorld>()); }

    // Exactly `n` physics steps (one per frame of the fixed step).
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(engine.clock().fixedDeltaTime);
    }

    // A box collider on a new object; with `mass` > 0 the object gets a dynamic body.
    static GameObject* Box(const std::string& name, const Vector3& position, const Vector3& size,
                           float mass = 0, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(position);
        if (mass > 0) go->AddComponent<Rigidbody>()->SetMass(mass);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    static GameObject* Ground() { return Box("Ground", {0, -0.5f, 0}, {200, 1, 200}); }
    static GameObject* Trigger(const std::string& name, const Vector3& position, const Vector3& size) {
        GameObject* go = Box(name, position, size);
        go->GetComponent<BoxCollider>()->SetIsTrigger(true);
        return go;
    }
};

}  // namespace physicstest
