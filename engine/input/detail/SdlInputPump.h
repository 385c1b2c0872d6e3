#pragma once
// Drains SDL's event queue into the input state and the window events. Created
// by InputService on the first frame SDL's event subsystem is up; owns the open
// game controllers (and the controller subsystem, which it starts when a window
// exists). Main thread only.
#include <SDL.h>

#include <map>
#include <vector>

#include "engine/input/InputService.h"
#include "engine/input/detail/InputState.h"

namespace engine::detail {

class SdlInputPump {
public:
    SdlInputPump();
    ~SdlInputPump();
    SdlInputPump(const SdlInputPump&) = delete;
    SdlInputPump& operator=(const SdlInputPump&) = delete;

    // `windowWidth`/`windowHeight`: window size in SDL's mouse coordinates (0 =
    // the Screen size); resize events update them.
    void Pump(InputState& state, std::vector<WindowEvent>& windowEvents, int& windowWidth, int& windowHeight);

private:
    void OnController(const SDL_Event& e, InputState& state);
    int FreeFingerId() const;

    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    std::map<SDL_FingerID, int> fingers_;  // SDL's finger -> our finger id
    bool mouseDown_ = false;               // the mouse holds finger 0
    bool ownsControllerSubsystem_ = false;
};

}  // namespace engine::detail
