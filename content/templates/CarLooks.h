#pragma once
// Low-poly car and auto-rickshaw meshes made from a VehicleDescriptor's
// dimensions, so taxis (built by VehicleBuilder) and traffic cars (built by
// hand, no controller) share one look. Called inside template builders; adds
// mesh children under the vehicle's "Body", "Cabin" and wheel objects,
// creating the ones that are missing.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/vehicle/VehicleDescriptor.h"

namespace content {

enum class CarKind { Hatchback, Saloon, Estate, Suv, Van, VintageCab, Sports, Rickshaw };

struct CarPaint {
    engine::Color body = engine::Color::Hex(0xFFC21A);    // taxi yellow
    engine::Color roof = engine::Color::Hex(0xFFC21A);    // roof panel (rickshaw canopy)
    engine::Color trim = engine::Color::Hex(0x2B2F36);    // bumpers, sills
    engine::Color stripe = engine::Color::Hex(0x1E1F22);  // side band; alpha 0 for none
    bool checkers = false;                                // chequered band along the sides
    bool roofSign = false;                                // the lit taxi sign
};

class CarLooks {
public:
    // Dresses `root` as a vehicle of `kind` laid out by `d`. Returns the wheel
    // transforms in the descriptor's order (front first), created when absent.
    static std::vector<engine::Transform*> Dress(engine::GameObject& root, const engine::VehicleDescriptor& d,
                                                 CarKind kind, const CarPaint& paint);
    // Emissive lenses (and a road cone for headlights) on the light objects
    // VehicleBuilder made; they show whenever VehicleVisualEffects turns them on.
    static void DressLights(engine::GameObject& root);
};

}  // namespace content
