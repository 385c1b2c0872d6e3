/*
 * Leaves the wait to the engine's delayed Destroy, without a routine.
 */
#include "game/ads/DestroyAdsLoadPannel.h"

#include "engine/core/Template.h"

void DestroyAdsLoadPannel::OnEnable() { engine::Destroy(gameObject(), kDelay); }
