/*
 * Each enable schedules one OffTutorial call, which deactivates the object without destroying it.
 */
#include "game/menu/DestroyAfter.h"

#include "engine/core/GameObject.h"

void DestroyAfter::OnEnable() { Invoke(&DestroyAfter::OffTutorial, DeactiveAfter); }
void DestroyAfter::OffTutorial() { gameObject()->SetActive(false); }
