#pragma once
// A hand-held shake for a camera (on the camera object, or a child between it
// and its rig): every frame while `steadyCamEffect` is above 0 the local
// position and angles wander towards random targets drawn every 0.2 to 0.3 s.
// The wander is shared by every shaking camera, so they shake as one.
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

class CameraNoise : public engine::Component {
public:
    float steadyCamEffect = 0;  // magnitude 0..1; 0 is off

    static float noiseTimer;                                            // s to the next target
    static engine::Vector3 noisePosOffset, noiseRotOffset;              // current offsets (m, degrees)
    static engine::Vector3 noiseTargetPosOffset, noiseTargetRotOffset;  // where they head
    static engine::Vector3 noiseCamPosVel, noiseCamRotVel;              // smoothing velocities

    // Moves the shared offsets one frame on at magnitude m and applies them at weight w (0..1).
    void ApplyNoise(float magnitude, float weight);
    // Back to no offsets (a new level scene starts still).
    static void ResetShared();

    void Update() override;
};
