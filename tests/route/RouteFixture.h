#pragma once
// A fresh engine over a small L-shaped road: an east-west road (x -40..5,
// z -5..5) turning north at its east end (x -5..5, z 5..40), with a raised
// pavement (x -40..-5, z 5..15) along the inside of the bend. Paths across the
// bend must turn at the inner corner (-5, 5), so a route has at least 3 corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "../game/GameFixture.h"
#include "../nav/NavTestCity.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/Prefs.h"
#include "engine/io/PrefsStore.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/sdk/Analytics.h"

class RouteFixture : public GameFixture {
protected:
    bool RegistersGameScenes() const override { return false; }
    void TearDown() override {
        engine::NavMesh::SetCurrent(nullptr);
        mesh.reset();
        GameFixture::TearDown();
    }

    void BuildRoad() {
        using engine::NavMesh;
        engine::NavBuildInput in;
        navtest::AddQuad(in, -40, -5, 5, 5, 0, NavMesh::kRoadArea);
        navtest::AddQuad(in, -5, 5, 5, 40, 0, NavMesh::kRoadArea);
        navtest::AddQuad(in, -40, 5, -5, 15, 0.15f, NavMesh::kWalkableArea);
        mesh = engine::NavMeshBuilder::Build(in);
        ASSERT_TRUE(mesh);
        NavMesh::SetCurrent(mesh.get());
    }

    // `at` is world space, or local to `parent` when one is given.
    static engine::GameObject* Place(const char* name, engine::Vector3 at,
                                     engine::GameObject* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name, parent);
        if (parent)
            go->transform()->SetLocalPosition(at);
        else
            go->transform()->SetPosition(at);
        return go;
    }

    std::unique_ptr<engine::NavMesh> mesh;
};

inline float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
