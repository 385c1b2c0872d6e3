#include "content/city/CameraRain.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

namespace content {

using engine::Color;
using engine::ParticleSystem;
using engine::Vector3;

CameraRain* CameraRain::Create(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create("Rain", parent);
    auto* streaks = root->AddComponent<ParticleSystem>();
    streaks->ApplyPreset(engine::ParticlePreset::Rain);
    // Falling at 12 m/s from `height` above a camera that rides a few metres over
    // the road, the streaks live just long enough to reach the ground.
    streaks->settings.shapeSize = {30, 1, 30};
    streaks->settings.lifetimeMin = streaks->settings.lifetimeMax = 1.0f;
    // Drops hitting the road: pale rings that spread and fade in a quarter second.
    engine::GameObject* ground = engine::GameObject::Create("RainRipples", root);
    auto* ripples = ground->AddComponent<ParticleSystem>();
    ripples->settings.rate = 160;
    ripples->settings.maxParticles = 200;
    ripples->settings.lifetimeMin = 0.2f;
    ripples->settings.lifetimeMax = 0.35f;
    ripples->settings.speedMin = ripples->settings.speedMax = 0;
    ripples->settings.gravity = {0, 0, 0};
    ripples->settings.shape = engine::EmitShape::Box;
    ripples->settings.shapeSize = {24, 0, 24};
    ripples->settings.sizeStart = 0.05f;
    ripples->settings.sizeEnd = 0.35f;
    ripples->settings.colorStart = Color::Hex(0xC8D8F0, 0.45f);
    ripples->settings.colorEnd = Color::Hex(0xC8D8F0, 0.0f);
    auto* rain = root->AddComponent<CameraRain>();
    rain->streaks = streaks;
    rain->ripples = ripples;
    root->SetActive(false);
    return rain;
}

int CameraRain::LiveStreaks() const { return streaks ? streaks->particleCount() : 0; }

void CameraRain::LateUpdate() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::Transform* view = cam->transform();
    Vector3 forward = view->forward();
    forward.y = 0;
    forward = forward.sqrMagnitude() > 1e-6f ? forward.normalized() : Vector3::forward();
    const Vector3 over = view->position() + forward * ahead;
    transform()->SetPositionAndRotation(over + Vector3{0, height, 0}, engine::Quaternion::identity());
    if (ripples) ripples->transform()->SetPosition({over.x, 0.05f, over.z});
}

}  // namespace content
