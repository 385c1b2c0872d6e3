/*
 * Spawns, moves and retires particles on the CPU. The burst from Play, the steady rate and the
 * burst of each new cycle all go through Emit, which scales the count by quality and stops at
 * maxParticles, while Spawn appends one particle at a time. LateUpdate hands the frame time to
 * Simulate, which moves and removes old particles before it emits, so new ones first move on the
 * next step. Disabling the component leaves the render world's list and drops live particles.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/detail/RenderWorld.h"

namespace engine {

// Starts from the struct's defaults, so a case sets only what differs: Rain, for example, keeps
// looping with a one-second cycle.
ParticleSettings ParticleSettings::Preset(ParticlePreset preset) {
    ParticleSettings s;
    switch (preset) {
        case ParticlePreset::Rain:
            // Short blended streaks in a box around the emitter (keep it near the camera).
            s.rate = 600;
            // At full density 600 a second living 0.9 s keeps about 540 alive, well under this
            // cap.
            s.maxParticles = 1200;
            s.lifetimeMin = s.lifetimeMax = 0.9f;
            // Zero speed is enough here because Spawn gives box-shaped streaks their own fall of
            // 12 m/s.
            s.speedMin = 0;
            s.speedMax = 0;
            s.gravity = {0, -1, 0};
            s.shape = EmitShape::Box;
            s.shapeSize = {40, 1, 40};
            s.sizeStart = s.sizeEnd = 0.03f;
            s.colorStart = Color::Hex(0xC8D8F0, 0.55f);
            s.colorEnd = Color::Hex(0xC8D8F0, 0.35f);
            s.streak = true;
            s.streakScale = 0.04f;
            break;
        case ParticlePreset::Sparks:
            s.loop = false;
            s.duration = 0.2f;
            // With no steady rate, everything comes from the burst in Play; the cycle ends after
            // 0.2 s while sparks live on for up to 0.7 s.
            s.rate = 0;
            s.burst = 40;
            s.lifetimeMin = 0.3f;
            s.lifetimeMax = 0.7f;
            s.speedMin = 3;
            s.speedMax = 8;
            s.shape = EmitShape::Sphere;
            s.shapeSize = {0.1f, 0, 0};
            s.sizeStart = 0.08f;
            s.sizeEnd = 0.02f;
            s.colorStart = Color::Hex(0xFFD27A);
            s.colorEnd = Color::Hex(0xF28C28, 0);
            s.streak = true;
            s.streakScale = 0.02f;
            s.additive = true;
            s.playOnAwake = false;
            break;
        case ParticlePreset::Fireworks:
            // Loop stays on, so a new burst follows every 1.2 s; lives of up to 1.6 s let two
            // bursts overlap, at most 240 particles.
            s.duration = 1.2f;
            s.rate = 0;
            s.burst = 120;
            s.lifetimeMin = 1.0f;
            s.lifetimeMax = 1.6f;
            s.speedMin = 5;
            s.speedMax = 9;
            s.gravity = {0, -3, 0};
            s.drag = 0.8f;
            s.shape = EmitShape::Sphere;
            s.shapeSize = {0.2f, 0, 0};
            s.sizeStart = 0.35f;
            s.sizeEnd = 0.1f;
            s.colorStart = Color::white();
            s.colorEnd = Color::white().WithAlpha(0);
            s.palette = {Color::Hex(0xFFC21A), Color::Hex(0xE5413B), Color::Hex(0x35C46A),
                         Color::Hex(0x3B8FD1), Color::Hex(0xD96BE0)};
            s.additive = true;
            s.playOnAwake = false;
            break;
        case ParticlePreset::CoinBurst:
            s.loop = false;
            s.duration = 0.3f;
            s.rate = 0;
            s.burst = 24;
            s.lifetimeMin = 0.6f;
            s.lifetimeMax = 1.0f;
            s.speedMin = 3;
            s.speedMax = 6;
            s.shape = EmitShape::Cone;
            s.shapeSize = {35, 0, 0};
            s.sizeStart = 0.3f;
            s.sizeEnd = 0.15f;
            s.colorStart = Color::Hex(0xFFC21A);
            s.colorEnd = Color::Hex(0xFFE07A, 0);
            s.playOnAwake = false;
            break;
        case ParticlePreset::Smoke:
            s.rate = 12;
            s.lifetimeMin = 1.2f;
            s.lifetimeMax = 2.0f;
            s.speedMin = 0.3f;
            s.speedMax = 0.8f;
            // Upward gravity makes the smoke speed up as it rises, by 1.2 m/s over a 2 s life.
            s.gravity = {0, 0.6f, 0};
            s.shape = EmitShape::Cone;
            s.shapeSize = {15, 0, 0};
            s.sizeStart = 0.3f;
            s.sizeEnd = 1.2f;
            s.colorStart = Color::Hex(0x9A9A9A, 0.5f);
            s.colorEnd = Color::Hex(0xBBBBBB, 0);
            break;
    }
    return s;
}

float ParticleSystem::Rand01() {
    // xorshift64*: particles need variety, not the replayable game generator.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but never 1.
    return static_cast<float>((rng_ * 2685821657736338717ull) >> 40) / static_cast<float>(1ull << 24);
}

// Mixing in the object's address gives emitters different sequences although they share one seed.
void ParticleSystem::Awake() { rng_ ^= reinterpret_cast<uintptr_t>(this); }

void ParticleSystem::OnEnable() {
    detail::RenderWorld::Add(detail::RenderWorld::Get().particles, this);
    // A system already started by Play is left alone, or its opening burst would come twice.
    if (settings.playOnAwake && !playing_) Play();
}

void ParticleSystem::OnDisable() {
    detail::RenderWorld::Remove(detail::RenderWorld::Get().particles, this);
    playing_ = false;
    particles_.clear();
}

// Restarts the cycle without clearing live particles, so calling it again mid-cycle adds another
// burst to them.
void ParticleSystem::Play() {
    playing_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    Emit(settings.burst);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Emit(int count) {
    float density = QualitySettings::Current().particleDensity;
    // Rounds up so that a small count still yields a particle: 24 at density 0.35 is 8.4, hence 9.
    // Negative counts become 0.
    int n = static_cast<int>(std::ceil(static_cast<float>(std::max(0, count)) * density));
    for (int i = 0; i < n && static_cast<int>(particles_.size()) < settings.maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    const ParticleSettings& s = settings;
    Transform* t = transform();
    Vector3 local, dir{0, 1, 0};
    switch (s.shape) {
        case EmitShape::Point:
            dir = Vector3{Rand01() * 2 - 1, Rand01() * 2 - 1, Rand01() * 2 - 1}.normalized();
            break;
        case EmitShape::Sphere: {
            Vector3 d{Rand01() * 2 - 1, Rand01() * 2 - 1, Rand01() * 2 - 1};
            // A vector this close to zero has no usable direction, so up stands in for it.
            dir = d.sqrMagnitude() > 1e-6f ? d.normalized() : Vector3::up();
            local = dir * (s.shapeSize.x * Rand01());
            break;
        }
        case EmitShape::Box:
            local = {(Rand01() - 0.5f) * s.shapeSize.x, (Rand01() - 0.5f) * s.shapeSize.y,
                     (Rand01() - 0.5f) * s.shapeSize.z};
            dir = Vector3::down();
            break;
        case EmitShape::Cone: {
            // Tilt from the emitter's up axis, between 0 and shapeSize.x degrees; the second angle
            // picks the side it leans to.
            float angle = s.shapeSize.x * Mathf::Deg2Rad * Rand01();
            float around = 2 * Mathf::PI * Rand01();
            dir = {std::sin(angle) * std::cos(around), std::cos(angle), std::sin(angle) * std::sin(around)};
            break;
        }
    }
    Particle p;
    p.position = t->TransformPoint(local);
    float speed = s.speedMin + (s.speedMax - s.speedMin) * Rand01();
    p.velocity = t->TransformDirection(dir) * speed;
    // Replaces the velocity set above: the 12 m/s fall is in world space, so rotating the emitter
    // does not tilt it.
    if (s.streak && s.shape == EmitShape::Box)
        p.velocity = Vector3{0, -12.0f, 0} + t->TransformDirection(dir) * speed;
    // Keeps the lifetime above zero even when the settings are zero or negative.
    p.lifetime = std::max(0.01f, s.lifetimeMin + (s.lifetimeMax - s.lifetimeMin) * Rand01());
    p.color = Color::white();
    // The modulo keeps the index inside the palette; with five colours, a draw of 0.5 gives 2.5
    // and picks index 2.
    if (!s.palette.empty())
        p.color = s.palette[static_cast<size_t>(Rand01() * s.palette.size()) % s.palette.size()];
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0)) return;
    // After a long stall the simulation advances a quarter second at most, and the remaining time
    // is dropped.
    dt = std::min(dt, 0.25f);
    const ParticleSettings& s = settings;
    // The floor at zero stops strong drag from reversing motion: drag 5 over 0.25 s would
    // otherwise give -0.25.
    float keep = std::max(0.0f, 1.0f - s.drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + s.gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    // Removal comes before emission so that expired particles free their places under
    // maxParticles.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!playing_) return;
    cycleTime_ += dt;
    // Carries fractions between steps: at rate 10 and 0.016 s each step adds 0.16, so the seventh
    // reaches 1.12, emits one and keeps 0.12.
    emitDebt_ += s.rate * dt;
    int whole = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(whole);
    Emit(whole);
    if (cycleTime_ >= s.duration) {
        if (s.loop) {
            // Subtracting instead of zeroing keeps the overshoot, so cycles do not drift with the
            // frame rate.
            cycleTime_ -= s.duration;
            Emit(s.burst);
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::LateUpdate() { Simulate(Time::deltaTime()); }

}  // namespace engine
