#pragma once
class GamePlayScript;
class TimerScript;

namespace content {
// The taxi gameplay's interface: badges, timer, gauges, driving controls and
// the pause, failed, objective and loading screens, wired to the controller.
void BuildGamePlayHud(GamePlayScript& game, TimerScript& timer);
}  // namespace content
