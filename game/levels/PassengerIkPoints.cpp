/*
 * Defines the static reference that Awake overwrites for each seat created.
 */
#include "game/levels/PassengerIkPoints.h"

engine::Ref<PassengerIkPoints> PassengerIkPoints::instance;
