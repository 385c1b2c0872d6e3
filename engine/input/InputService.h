#pragma once
// The input service: at the start of every frame it turns last frame's edges
// into held states, drains SDL's event queue (when SDL's event subsystem is up;
// headless runs never touch SDL), runs the input drivers, applies the injected
// events and updates the named axes. The app creates one and registers it first.
//
// Devices, as they reach Input:
//   keyboard      keys by SDL name; Q/E tilt the emulated accelerometer
//   mouse         finger 0 (left button), buttons 1/2 (right/middle), wheel
//                 -> "Mouse ScrollWheel" (0.1 per notch)
//   touch screen  fingers, numbered from the lowest free id (the first is 0)
//   controller    left stick -> "Horizontal"/"Vertical"; right/left trigger ->
//                 "Fire2"/"Fire3" (throttle/brake) and also "Vertical" (+/-);
//                 A -> Space (handbrake, "Jump"), B -> Left Ctrl (reverse),
//                 Y -> C (camera), Back -> Return (reset), Start -> Escape
//                 (pause), D-pad -> arrow keys
// Window events SDL reports (quit, focus, size) go to OnWindowEvent handlers;
// the renderer owns the window and the app decides what they do.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/input/InputDriver.h"

namespace engine {

namespace detail {
class SdlInputPump;
}

enum class WindowEventKind { Quit, FocusLost, FocusGained, Resized, Minimized, Restored };

struct WindowEvent {
    WindowEventKind kind = WindowEventKind::Quit;
    int width = 0, height = 0;  // Resized: the new window size in window coordinates
};

class InputService : public EngineService {
public:
    // Ends its handler's registration when destroyed (or on Disconnect).
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& o) noexcept;
        Subscription& operator=(Subscription&& o) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { Disconnect(); }
        void Disconnect();
        bool connected() const;

    private:
        friend class InputService;
        struct Registry;
        Subscription(std::weak_ptr<Registry> registry, int id) : registry_(std::move(registry)), id_(id) {}
        std::weak_ptr<Registry> registry_;
        int id_ = 0;
    };

    // Starts from a clean input state (keys, axes, touches and virtual controls).
    InputService();
    ~InputService() override;

    void PollInput() override;
    void Quit() override;

    // Handlers run on the main thread during PollInput, after that frame's input
    // is applied. With no handler registered, a quit request quits the application.
    [[nodiscard]] Subscription OnWindowEvent(std::function<void(const WindowEvent&)> handler);

    // Size of the window in the coordinates SDL reports mouse positions in; mouse
    // and touch positions are scaled from it to the drawing surface (Screen).
    // Resize events update it. Until set, the window is taken to be Screen-sized.
    void SetWindowSize(int width, int height);

    // Drivers run in the order added, at the start of every frame.
    void AddDriver(std::unique_ptr<InputDriver> driver);

private:
    void Dispatch(const WindowEvent& e);

    std::shared_ptr<Subscription::Registry> registry_;
    std::unique_ptr<detail::SdlInputPump> pump_;
    std::vector<std::unique_ptr<InputDriver>> drivers_;
    int windowWidth_ = 0, windowHeight_ = 0;  // 0: Screen size
};

}  // namespace engine
