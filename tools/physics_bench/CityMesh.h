#pragma once
// A stand-in for the generated city's merged road mesh, for the physics
// benchmark: a square grid of roads at ground level between raised blocks of
// pavement, with kerb faces where they meet, tessellated in square cells.
#include <memory>

#include "engine/physics/TriangleMesh.h"

struct CityMeshSpec {
    float size = 1000.0f;  // m, edge of the square
    float cell = 5.0f;     // m, tessellation
    float block = 100.0f;  // m, road centre to road centre
    float road = 15.0f;    // m, road width
    float kerb = 0.15f;    // m, pavement height above the road
};

std::shared_ptr<const engine::TriangleMesh> BuildCityMesh(const CityMeshSpec& spec);

// True when the point (x, z) lies on a road of the mesh.
bool OnRoad(const CityMeshSpec& spec, float x, float z);
