#pragma once
// The rims a taxi can wear, by rim number: low-poly discs and spokes over the
// hub, facing +x (a right wheel's outside) from the wheel's centre; the rim
// fitter turns them for left wheels. Sized for a 0.33 m wheel: a mounting
// point scaled by radius / 0.33 fits any other. Made once, on first use.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

namespace content {

class RimTemplates {
public:
    static constexpr float kWheelRadius = 0.33f;  // metres: the wheel the rims are drawn for
    static const std::vector<engine::TemplateRef>& All();
    // Gives a built vehicle the rim fitter: a mounting point on every wheel (in
    // the controller's wheel order) and these rims to choose from.
    static void AddFitter(engine::GameObject& vehicle);
};

}  // namespace content
