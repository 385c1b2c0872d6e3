#include "game/taxi/ClientRequirement.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/taxi/CustomerData.h"

std::string ClientRequirement::_clientName;
std::string ClientRequirement::_clientType;

void ClientRequirement::OnEnable() {
    _clientType = clientType;
    _clientName = clientName;
    // A requirement without the customer's behaviour belongs to someone who can
    // never walk to the taxi: say so, as that customer will never board.
    if (GetComponent<CustomerData>())
        engine::Debug::Log("Has Customer ");
    else
        engine::Debug::LogError("Ni Ha Customer");
}
