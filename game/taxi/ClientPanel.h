#pragma once
// The request panel shown when a ride starts: the customer's name and kind and
// the one rule notice that applies (speeding before red lights).
#include "engine/core/Component.h"

namespace engine {
class Text;
}

class ClientPanel : public engine::Component {
public:
    engine::Ref<engine::Text> clientName, clientType;
    engine::Ref<engine::GameObject> Overspeed, redlight;

    void OnEnable() override;
};
