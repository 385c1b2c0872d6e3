#pragma once
// On the career pick points' root: whenever the pick points are shown in
// career mode and nobody is waiting for a taxi, a customer appears at each.
#include "engine/core/Component.h"

class PickPointsCustomers : public engine::Component {
public:
    void OnEnable() override;
};
