#pragma once
// Everything VehicleBuilder needs to make a vehicle, with defaults for a
// four-wheel saloon; Sedan() and Rickshaw() give the two stock layouts that
// content starts from. Plain data: the builder keeps no reference to it.
#include <string>

#include "engine/core/Vector3.h"
#include "engine/vehicle/VehicleSettings.h"

namespace engine {

struct VehicleDescriptor {
    std::string name = "Car";
    std::string tag = "Untagged";
    int layer = 0;  // every object of the vehicle

    Vector3 bodySize{1.8f, 1.05f, 4.2f};    // main collision box: width, height, length (m)
    float bodyClearance = 0.33f;            // ground to the bottom of the box with the suspension at rest (m)
    float bodyOffsetZ = 0.0f;               // moves the box forward of the axles' midpoint (m)
    Vector3 cabinSize{1.55f, 0.45f, 2.1f};  // box on top of the body; zero for none
    float cabinOffsetZ = -0.25f;

    float wheelRadius = 0.33f;
    float wheelBase = 2.65f;   // between the front and rear axles (m)
    float frontTrack = 1.55f;  // between the front wheel centres (m)
    float rearTrack = 1.55f;
    bool threeWheels = false;  // one steered front wheel on the centre line
    bool frontDrive = false;   // else the rear wheels drive

    VehicleSettings settings;  // wheels are laid out from the values above when empty

    bool viewConfig = true;
    bool visualEffects = true;
    bool engineSound = true;

    static VehicleDescriptor Sedan();
    static VehicleDescriptor Rickshaw();
};

}  // namespace engine
