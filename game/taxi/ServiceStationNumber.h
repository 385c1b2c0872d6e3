#pragma once
// Marks a service station's marker on the map view; a tap on the marker sends
// the route line to that station (MapPositions::ServiceStation).
#include "engine/core/Component.h"

class ServiceStationNumber : public engine::Component {
public:
    int stationNo = 1;  // 1 to 4
};
