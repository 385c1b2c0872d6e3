#include "game/taxi/CustomerDestinationTarget.h"
