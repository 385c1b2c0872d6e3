#pragma once
// Simple CPU particles drawn as camera-facing billboards (or streaks along
// their velocity): rain, sparks, fireworks, the coin burst. Simulated in the
// component's own LateUpdate with the scaled frame time, in world space, so a
// moving emitter leaves its particles behind. Presets give the game's looks;
// every field can be tuned after.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"

namespace engine {

enum class ParticlePreset { Rain, Sparks, Fireworks, CoinBurst, Smoke };
enum class EmitShape { Point, Sphere, Box, Cone };

struct ParticleSettings {
    float duration = 1.0f;  // seconds of emission per cycle
    bool loop = true;
    float rate = 10.0f;  // particles per second while emitting
    int burst = 0;       // emitted at once when a cycle starts
    int maxParticles = 500;
    float lifetimeMin = 1, lifetimeMax = 1;  // seconds
    float speedMin = 1, speedMax = 1;        // metres per second
    float sizeStart = 0.2f, sizeEnd = 0.2f;  // metres
    Color colorStart = Color::white(), colorEnd = Color::white().WithAlpha(0);
    std::vector<Color> palette;  // if set, each particle tints its colour with one of these
    Vector3 gravity{0, -9.81f, 0};
    float drag = 0.0f;  // fraction of velocity lost per second
    EmitShape shape = EmitShape::Point;
    Vector3 shapeSize{1, 1, 1};  // box size, or sphere radius in x, or cone: x = angle degrees
    bool streak = false;         // stretched along velocity (rain)
    float streakScale = 0.05f;   // streak length per metre per second
    bool additive = false;
    bool playOnAwake = true;

    static ParticleSettings Preset(ParticlePreset preset);
};

class ParticleSystem : public Component {
public:
    struct Particle {
        Vector3 position, velocity;
        Color color;
        float age = 0, lifetime = 1;
    };

    ParticleSettings settings;
    MaterialPtr material;  // optional sprite texture (default: the soft round glow)

    void ApplyPreset(ParticlePreset preset) { settings = ParticleSettings::Preset(preset); }
    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    void Clear() { particles_.clear(); }
    void Emit(int count);
    // True from Play until Stop (or the end of a non-looping cycle).
    bool isPlaying() const { return playing_; }
    // Playing or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the simulation by `seconds` (the frame does this itself).
    void Simulate(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Spawn();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0, emitDebt_ = 0;
    uint64_t rng_ = 0x9E3779B97F4A7C15ull;
    float Rand01();
};

}  // namespace engine
