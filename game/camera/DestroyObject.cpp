/*
 * Schedules the owner's destruction at start, with `time` as the delay.
 */
#include "game/camera/DestroyObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

void DestroyObject::Start() { engine::Destroy(gameObject(), time); }
