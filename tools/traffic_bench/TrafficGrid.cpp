/*
 * Generates the town's lanes and its walkable ground as two independent pieces that share only a
 * coordinate frame. Lanes become game objects under one root, linked into a separate ring per
 * block, and the returned grid holds plain pointers to their components. The ground is pure
 * geometry for the mesh builder and creates no objects.
 */
#include "TrafficGrid.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/traffic/Node.h"

using namespace engine;

TrafficGrid BuildTrafficGrid(int blocks, float blockSize, float spacing, float centreX, float centreZ) {
    TrafficGrid grid;
    GameObject* root = GameObject::Create("Lanes");
    const float half = blocks * blockSize * 0.5f;
    const float inset = 4.0f;  // the lane runs this far inside the block edge, metres
    for (int bx = 0; bx < blocks; ++bx)
        for (int bz = 0; bz < blocks; ++bz) {
            // With 5 blocks of 100 m centred on 0, the first lane spans -246 to -154 and the next
            // starts at -146, so neighbouring lanes stay 8 m apart.
            float x0 = centreX - half + bx * blockSize + inset, x1 = x0 + blockSize - 2 * inset;
            float z0 = centreZ - half + bz * blockSize + inset, z1 = z0 + blockSize - 2 * inset;
            const Vector3 corners[] = {{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}};
            std::vector<Node*> loop;
            for (int side = 0; side < 4; ++side) {
                Vector3 a = corners[side], b = corners[(side + 1) % 4];
                // A 92 m side at 10 m spacing gives 9 steps of about 10.2 m; the minimum of 1
                // avoids dividing by zero below.
                int steps = std::max(1, static_cast<int>(std::round(Vector3::Distance(a, b) / spacing)));
                for (int s = 0; s < steps; ++s) {
                    GameObject* go = GameObject::Create("Node " + std::to_string(grid.nodes.size()), root);
                    // The fraction never reaches 1, because the next side places the node at that
                    // corner.
                    go->transform()->SetPosition(Vector3::Lerp(a, b, static_cast<float>(s) / steps));
                    if (s == 0) grid.stopLines.push_back(go->AddComponent<WayControl>());
                    Node* node = go->AddComponent<Node>();
                    node->trafficNode = true;
                    loop.push_back(node);
                    grid.nodes.push_back(node);
                }
            }
            for (size_t i = 0; i < loop.size(); ++i) {
                loop[i]->nextNode = loop[(i + 1) % loop.size()]->transform();
                loop[(i + 1) % loop.size()]->previousNode = loop[i]->transform();
            }
        }
    return grid;
}

NavBuildInput WalkableSquare(float halfSize, float centreX, float centreZ) {
    NavBuildInput in;
    const int cells = std::max(1, static_cast<int>(halfSize / 25.0f));
    const float step = 2 * halfSize / cells;
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j <= cells; ++j)
            in.vertices.push_back({centreX - halfSize + i * step, 0, centreZ - halfSize + j * step});
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            // Both triangles wind the same way, with the cross product of their edges pointing up
            // +Y.
            int a = i * (cells + 1) + j, b = a + 1, c = a + cells + 1, d = c + 1;
            in.indices.insert(in.indices.end(), {a, b, d, a, d, c});
            in.areas.insert(in.areas.end(), {NavMesh::kWalkableArea, NavMesh::kWalkableArea});
        }
    return in;
}
