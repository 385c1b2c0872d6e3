#pragma once
// The state machines the game's animated things use, set up in code on a fresh
// Animator by the content templates that build them. Each returns false (after
// a log line) when a clip is missing, leaving whatever was added so far.
//
//   Customer:  Idle (start) <-> walk on bool "walk"; Wave, OpenDoor, ExitCar and
//              Sit are played by name; Wave goes to walk when "walk" turns true,
//              OpenDoor returns to Idle when done, ExitCar to walk or Idle.
//   Passenger: Idle (start) -> idletocar on "idletocar" -> sitCar on "sitCar"
//              (also straight from Idle) -> outofcar on "outofcar"; idletocar
//              returns to Idle when its bool clears, outofcar likewise.
//   Door:      Closed (start, the rest pose) -> DoorOpen on "open" (while "close"
//              is false) -> DoorClose on "close"; the rear right door also goes
//              to rightdoorout on "rightdoorout" and back to Closed when it clears.
#include "engine/anim/Animator.h"

namespace engine {

class AnimatorControllers {
public:
    enum class DoorSide { Left, Right };

    static bool Customer(Animator& animator);
    static bool Passenger(Animator& animator);
    // `rearRight` adds the passenger's exit state of the rear right door.
    static bool Door(Animator& animator, DoorSide side = DoorSide::Left, bool rearRight = false);
};

}  // namespace engine
