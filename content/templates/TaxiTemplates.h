#pragma once
// The player's taxis, one template per vehicle index (0..11): cars of several
// kinds and auto-rickshaws, each with its own look and handling, built on
// VehicleBuilder plus the named points the taxi gameplay attaches to (door
// sets, spot volume, route slot, arrow, hand targets). Made once, on first use.
#include <vector>

#include "content/templates/CarLooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/vehicle/VehicleDescriptor.h"

namespace content {

class TaxiTemplates {
public:
    static constexpr int kCount = 12;
    // Layer of the travelling spot volume ("PointsController").
    static constexpr int kPointsLayer = 25;

    static const std::vector<engine::TemplateRef>& All();
    // Template of one vehicle index; out of range gives null.
    static engine::TemplateRef Get(int index);
    // Layout and handling of one vehicle index (index clamped into range).
    static engine::VehicleDescriptor Descriptor(int index);
    static bool IsRickshaw(int index);
    // Paint of one vehicle index (clamped into range), for parts dressed on it elsewhere.
    static CarPaint Paint(int index);
    // Dresses `root` with the look of one vehicle index (clamped into range), wheels on
    // the ground at y = 0, without its driving parts: for the garage's showroom.
    static void DressForShow(engine::GameObject& root, int index);
    static const std::vector<int>& RickshawIndices();
};

}  // namespace content
