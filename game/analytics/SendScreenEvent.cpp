/*
 * A delayed report reads ScreenName when it fires, not when the screen is shown.
 */
#include "game/analytics/SendScreenEvent.h"

#include "game/analytics/Data_Vey.h"

void SendScreenEvent::OnEnable() {
    if (isWait)
        Invoke(&SendScreenEvent::SendEvent, 2.0f);
    else
        Data_Vey::SendScreenName(ScreenName);
}

void SendScreenEvent::SendEvent() { Data_Vey::SendScreenName(ScreenName); }
