/*
 * Passes this component's look and sun to the scene-wide render settings on enabling.
 */
#include "content/game/ShowroomLook.h"

#include "engine/render/Light.h"

void ShowroomLook::OnEnable() { engine::RenderSettings::ApplyLook(look, sun.get()); }
