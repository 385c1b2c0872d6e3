#include "game/taxi/ServiceStationNumber.h"
