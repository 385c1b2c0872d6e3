#pragma once
// How the level camera orbits the car under the player's drag: per-frame turn
// rates from the touch pad, the pitch and distance limits and the easing.
// Owned by CameraFollow.
struct CameraOrbitSettings {
    float distance = 10;           // m from the orbit centre
    float horizontalSpeed = 5;     // degrees per frame at full pad deflection
    float verticalSpeed = 2.5f;    // degrees per frame at full pad deflection
    float minVerticalAngle = -20;  // degrees
    float maxVerticalAngle = 80;   // degrees
    float minDistance = 5;         // m
    float maxDistance = 50;        // m
    float orbitDamping = 4;        // 1/s
    float distanceDamping = 4;     // 1/s
};
