#pragma once
class GamePlayScript;
class TimerScript;

namespace content {
// The taxi gameplay's interface, wired to the controller: badges, timer, fuel
// and damage gauges, the fare and mood cards, the stop gauge, driving controls,
// the red-light, crash and speeding notices, the ride-complete burst and the
// coin sparkle; the request, VIP, refuel, repair and store dialogs; the pause,
// failed, complete, rate, objective and loading screens; and, on a canvas of
// its own, the free-vehicle offer.
void BuildGamePlayHud(GamePlayScript& game, TimerScript& timer);
}  // namespace content
