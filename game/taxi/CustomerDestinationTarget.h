#pragma once
// Sits in a reach point's children and says where the route line should lead
// for that destination; a tap on its map marker retargets the line there.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class CustomerDestinationTarget : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
};
