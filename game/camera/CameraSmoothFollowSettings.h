#pragma once
// How the level follow camera trails the car: distance and height behind it,
// where between the car and that height it aims, and how fast heading, height
// and the travel-direction estimate catch up. Owned by CameraFollow.
struct CameraSmoothFollowSettings {
    float distance = 10;           // m behind the target on the ground plane
    float height = 5;              // m above the target
    float viewHeightRatio = 0.5f;  // the aim point is height * ratio above the target
    float heightDamping = 2;       // 1/s
    float rotationDamping = 3;     // 1/s
    bool followVelocity = true;    // face the travel direction (else the target's yaw)
    float velocityDamping = 5;     // 1/s
};
