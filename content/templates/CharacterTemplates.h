#pragma once
// Customer and passenger characters as templates: a rigged low-poly person
// under a "Character" child, with the animator, navigation agent, body and
// trigger volumes the taxi gameplay expects. Customers also carry their
// behaviour, their requirements (name, kind, rules), their voice and the
// one-hand reach for the door. The walking-AI components are present but
// switched off; the game turns them on for dismissed customers.
#include <vector>

#include "content/templates/PersonLooks.h"
#include "engine/core/Template.h"

namespace content {

class CharacterTemplates {
public:
    static constexpr float kCallRadius = 10.0f;  // metres: the "CheckPoint" trigger around a customer

    static const std::vector<engine::TemplateRef>& Customers();
    static const std::vector<engine::TemplateRef>& Passengers();
    // Whether customer `index` is a woman (the ragdoll and voice pick by it).
    static bool IsFemale(int index);
    // The clothes of customer `index` (traffic pedestrians reuse the wardrobe).
    static PersonStyle CustomerStyle(int index);
    static int CustomerCount();
};

}  // namespace content
