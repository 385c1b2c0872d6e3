/*
 * Checks through the render statistics how many draws a frame costs and which renderers it leaves
 * out. Each test starts an engine with a small headless renderer, fills the scene through one
 * helper, runs a frame and then reads the counters, so the numbers cover everything placed so far.
 * The first test grows one scene in stages, and the second compares a perspective view with an
 * orthographic one.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/render/StaticBatch.h"

using namespace engine;

namespace {

// Returns the renderer so that the caller can go on to set a colour or a cull distance. Repeated
// calls with the same mesh and material pointers give renderers that can share one instanced draw.
MeshRenderer* Place(GameObject* parent, const MeshPtr& mesh, const MaterialPtr& mat, Vector3 at) {
    GameObject* go = GameObject::Create("Box", parent);
    go->transform()->SetPosition(at);
    go->AddComponent<MeshFilter>()->mesh = mesh;
    auto* r = go->AddComponent<MeshRenderer>();
    r->sharedMaterial = mat;
    return r;
}

}  // namespace

TEST(Batching, RepeatsAreInstancedStaticGeometryMergedAndOffscreenCulled) {
    Engine engine;
    auto* rs = engine.AddService(std::make_unique<RenderService>(
        RenderOptions{.backend = RenderBackend::Headless, .width = 320, .height = 180, .quality = 0}));
    // Asking for the headless backend does not guarantee it, so the one actually reached decides
    // whether the counts can be tested.
    if (rs->backend() != RenderBackend::Headless) GTEST_SKIP() << "no offscreen GL: " << rs->failure();
    Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;  // no sky pass in the count
    cam->transform()->SetPosition({0, 40, -60});
    cam->transform()->LookAt(Vector3{0, 0, 30});
    GameObject::Create("Sun")->AddComponent<Light>();

    // 50 cars: one mesh, per-renderer colours through material instances.
    MeshPtr car = MeshBuilder::MakeBevelledBox({1.8f, 1.5f, 4.2f}, 0.2f);
    auto paint = std::make_shared<Material>("Paint");
    for (int i = 0; i < 50; ++i)
        Place(nullptr, car, paint, {(i % 10) * 4.0f - 18, 0, (i / 10) * 8.0f})
            ->SetColor(Color(i / 50.0f, 0.5f, 0.2f));
    engine.Frame(1.0 / 60);
    EXPECT_EQ(rs->stats().drawCalls, 1);
    EXPECT_EQ(rs->stats().instances, 50);

    // 200 buildings in two 100 m regions merge into two renderers.
    GameObject* city = GameObject::Create("City");
    MeshPtr block = MeshBuilder::MakeBox({8, 12, 8});
    auto wall = std::make_shared<Material>("Wall");
    std::vector<MeshRenderer*> sources;
    // x runs from -95 to 95 and z from 20 to 38, so the 100 m regions part only at x = 0: building
    // 9 at x = -5 falls on one side, building 10 at x = 5 on the other.
    for (int i = 0; i < 200; ++i)
        sources.push_back(Place(city, block, wall, {(i % 20) * 10.0f - 95, 6, 20.0f + (i / 20) * 2}));
    StaticBatchResult merged = StaticBatch::Combine(city, 100.0f);
    EXPECT_EQ(merged.sourceRenderers, 200);
    EXPECT_EQ(merged.batches, 2);
    // The merged renderers stand in for their sources; a source left enabled would be drawn a
    // second time.
    for (MeshRenderer* r : sources) EXPECT_FALSE(r->enabled());
    engine.Frame(1.0 / 60);
    EXPECT_EQ(rs->stats().drawCalls, 1 + 2);

    // Looking away from everything: nothing is drawn, everything counts as culled.
    cam->transform()->SetRotation(Quaternion::LookRotation({0, 0, -1}));
    engine.Frame(1.0 / 60);
    EXPECT_EQ(rs->stats().drawCalls, 0);
    // The 50 cars and the 2 merged renderers; the 200 disabled sources are not counted as culled.
    EXPECT_EQ(rs->stats().culledRenderers, 50 + 2);
}

TEST(Batching, DetailsBeyondTheirCullDistanceAreLeftOutOfPerspectiveViewsOnly) {
    Engine engine;
    auto* rs = engine.AddService(std::make_unique<RenderService>(
        RenderOptions{.backend = RenderBackend::Headless, .width = 320, .height = 180, .quality = 2}));
    if (rs->backend() != RenderBackend::Headless) GTEST_SKIP() << "no offscreen GL: " << rs->failure();
    Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->transform()->SetPosition({0, 2, 0});
    cam->transform()->LookAt(Vector3{0, 2, 100});
    GameObject::Create("Sun")->AddComponent<Light>();
    // Details 50 m and 120 m ahead with a 100 m cull distance (the default level's
    // scale is 1), and a plain box at 120 m.
    MeshPtr box = MeshBuilder::MakeBox({2, 2, 2});
    auto lit = std::make_shared<Material>("Lit");
    auto detail = std::make_shared<Material>("Detail");
    Place(nullptr, box, detail, {-3, 1, 50})->cullDistance = 100;
    Place(nullptr, MeshBuilder::MakeSphere(1), detail, {3, 1, 120})->cullDistance = 100;
    Place(nullptr, MeshBuilder::MakeCylinder(1, 2), lit, {0, 1, 120});
    engine.Frame(1.0 / 60);
    EXPECT_EQ(rs->stats().visibleRenderers, 2) << "the near detail and the plain box";
    EXPECT_EQ(rs->stats().culledRenderers, 1);

    // A map view from 300 m above sees every detail.
    cam->orthographic = true;
    cam->orthographicSize = 150;
    // The camera hangs 300 m up, so the far plane must lie beyond that. Both details are now about
    // 300 m away, well past their 100 m limit, yet still expected to be visible.
    cam->farClipPlane = 400;
    cam->transform()->SetPositionAndRotation({0, 300, 60}, Quaternion::Euler(90, 0, 0));
    engine.Frame(1.0 / 60);
    EXPECT_EQ(rs->stats().visibleRenderers, 3);
}
