/*
 * Measures how fast a given number of triangles can be drawn as one mesh, a yardstick for the
 * city's frame rate. It sets up its own engine with the city's resolution, sun and look, puts one
 * wall in front of a still camera and times a run of frames. Any other engine must be gone before
 * the call.
 */
#include "tools/render_bench/SingleDraw.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderService.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

namespace benchcity {

namespace {

// A corrugated wall of `triangles` triangles (rounded up to whole quads) in
// front of the camera, a little larger than the view, so every pixel is
// covered once and the normals, and so the per-vertex light, vary.
MeshPtr Wall(long long triangles) {
    constexpr float kWidth = 24.0f, kHeight = 14.0f;
    // Odd counts round up, so 5 triangles become 3 quads, and zero still gives one quad.
    const long long quads = std::max(1LL, (triangles + 1) / 2);
    // Picks columns so that quads come out nearly square. For 100,000 triangles, 50,000 quads give
    // 293 columns and, rounded up, 171 rows; the last row then holds 190 quads.
    const int columns = std::max(1, static_cast<int>(std::lround(std::sqrt(quads * kWidth / kHeight))));
    const int rows = static_cast<int>((quads + columns - 1) / columns);
    MeshBuilder b;
    b.SetColor(Color(0.75f, 0.7f, 0.6f));
    const float w = kWidth / columns, h = kHeight / rows;
    // Depth depends on the column edge alone, so neighbouring quads meet without cracks.
    auto depth = [](int i) { return (i % 2) * 0.05f; };
    long long made = 0;
    for (int r = 0; r < rows && made < quads; ++r)
        for (int c = 0; c < columns && made < quads; ++c, ++made) {
            const float x0 = -kWidth / 2 + c * w, x1 = x0 + w, y0 = -kHeight / 2 + r * h, y1 = y0 + h;
            const Vector3 a{x0, y0, depth(c)}, bb{x1, y0, depth(c + 1)}, cc{x1, y1, depth(c + 1)},
                d{x0, y1, depth(c)};
            b.Quad(a, bb, cc, d, Vector3{0, 0, -1});
        }
    return b.Build("SingleDrawWall");
}

}  // namespace

// Returns mean frames per second, or 0 when no offscreen context is available, which the caller
// must check before dividing by it.
double SingleDrawFps(int quality, long long triangles, int frames) {
    Engine engine;
    auto* rs =
        engine.AddService(std::make_unique<RenderService>(RenderOptions{.backend = RenderBackend::Headless,
                                                                        .width = 1280,
                                                                        .height = 720,
                                                                        .vsync = false,
                                                                        .quality = quality}));
    if (rs->backend() != RenderBackend::Headless) return 0;
    const int savedQuality = QualitySettings::GetQualityLevel();
    QualitySettings::SetQualityLevel(quality);
    Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
    RenderSettings::ApplyLook(RenderLook::Day(), sun);
    Camera* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->gameObject()->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    GameObject* wall = GameObject::Create("Wall");
    wall->AddComponent<MeshFilter>()->mesh = Wall(triangles);
    wall->AddComponent<MeshRenderer>()->sharedMaterial = std::make_shared<Material>("Wall");
    // Kept out of the timing, since first-use work would lower the mean.
    for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60);  // warm-up: programs and buffers
    const auto t0 = std::chrono::steady_clock::now();
    // The fixed step only advances engine time; the clock measures real time, so 180 frames in 1.5
    // s give 120.
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    QualitySettings::SetQualityLevel(savedQuality);
    return frames / seconds;
}

}  // namespace benchcity
