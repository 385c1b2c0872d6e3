#pragma once
// Who a character is for the sound of it: selects the voice lines of a served
// customer and the scream of a character the taxi hits.
#include <cstdint>

#include "engine/core/Component.h"

enum class CustomerType : int32_t { male = 0, female = 1 };

class RagdollScript : public engine::Component {
public:
    CustomerType _customerType = CustomerType::male;
};
