#pragma once
// What a customer asks of the ride: shown on the request panel, and whether it
// objects to speeding (which arms the speeding check) or to red lights.
#include <string>

#include "engine/core/Component.h"

class ClientRequirement : public engine::Component {
public:
    static std::string _clientName, _clientType;  // of the customer most recently enabled

    std::string clientName, clientType;
    bool overspeed = false;
    bool redlightPanelty = false;

    void OnEnable() override;
};
