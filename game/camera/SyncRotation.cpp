/*
 * Copies only the rotation, and leaves the part as it is while no tyre mesh is set.
 */
#include "game/camera/SyncRotation.h"

#include "engine/core/Transform.h"

void SyncRotation::Update() {
    if (tyremesh) transform()->SetRotation(tyremesh->rotation());
}
