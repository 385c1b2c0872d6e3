#include "engine/input/InputService.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/detail/InputState.h"
#include "engine/input/detail/SdlInputPump.h"

namespace engine {

struct InputService::Subscription::Registry {
    std::vector<std::pair<int, std::function<void(const WindowEvent&)>>> handlers;
    int nextId = 1;
};

InputService::Subscription::Subscription(Subscription&& o) noexcept
    : registry_(std::move(o.registry_)), id_(o.id_) {
    o.id_ = 0;
}

InputService::Subscription& InputService::Subscription::operator=(Subscription&& o) noexcept {
    if (this != &o) {
        Disconnect();
        registry_ = std::move(o.registry_);
        id_ = o.id_;
        o.id_ = 0;
    }
    return *this;
}

void InputService::Subscription::Disconnect() {
    if (auto r = registry_.lock()) {
        auto& h = r->handlers;
        h.erase(std::remove_if(h.begin(), h.end(), [this](const auto& p) { return p.first == id_; }),
                h.end());
    }
    registry_.reset();
    id_ = 0;
}

bool InputService::Subscription::connected() const {
    auto r = registry_.lock();
    if (!r) return false;
    return std::any_of(r->handlers.begin(), r->handlers.end(),
                       [this](const auto& p) { return p.first == id_; });
}

InputService::InputService() : registry_(std::make_shared<Subscription::Registry>()) {
    // A new run starts with nothing held, whatever the last engine in this process left.
    Input::ResetAll();
    VirtualInput::Reset();
}

InputService::~InputService() { Quit(); }

void InputService::Quit() {
    pump_.reset();
    drivers_.clear();
}

InputService::Subscription InputService::OnWindowEvent(std::function<void(const WindowEvent&)> handler) {
    int id = registry_->nextId++;
    registry_->handlers.emplace_back(id, std::move(handler));
    return Subscription(registry_, id);
}

void InputService::SetWindowSize(int width, int height) {
    windowWidth_ = std::max(0, width);
    windowHeight_ = std::max(0, height);
}

void InputService::AddDriver(std::unique_ptr<InputDriver> driver) {
    if (driver) drivers_.push_back(std::move(driver));
}

void InputService::Dispatch(const WindowEvent& e) {
    if (registry_->handlers.empty()) {
        if (e.kind == WindowEventKind::Quit) Application::Quit();
        return;
    }
    // A handler may subscribe or unsubscribe others: call a copy, skipping any removed meanwhile.
    auto handlers = registry_->handlers;
    for (auto& [id, fn] : handlers) {
        bool live = std::any_of(registry_->handlers.begin(), registry_->handlers.end(),
                                [id = id](const auto& p) { return p.first == id; });
        if (!live) continue;
        try {
            fn(e);
        } catch (const std::exception& ex) {
            Debug::LogError(std::string("Input: window event handler: ") + ex.what());
        }
    }
}

void InputService::PollInput() {
    Engine* engine = Engine::TryCurrent();
    // While an ad pauses the application no game time passes; the axes hold still.
    float dt = (engine && !engine->applicationPaused()) ? engine->clock().unscaledDeltaTime : 0.0f;
    double frameTime = engine ? engine->runSeconds() : 0.0;  // counts on while an ad pauses the game

    detail::InputState& state = detail::InputState::Get();
    // clang-format off
    state.BeginFrame();                                       // last frame's edges become held states
    std::vector<WindowEvent> windowEvents;
    if (SDL_WasInit(SDL_INIT_EVENTS)) {                       // devices, when SDL runs
        if (!pump_) pump_ = std::make_unique<detail::SdlInputPump>();
        pump_->Pump(state, windowEvents, windowWidth_, windowHeight_);
    } else {
        pump_.reset();                                        // SDL was shut down under us
    }
    for (auto& d : drivers_) {                                // scripts and the autopilot
        try {
            d->BeforeInput(frameTime);
        } catch (const std::exception& ex) {
            Debug::LogError(std::string("Input: driver: ") + ex.what());
        }
    }
    state.ApplyQueued();                                      // injected and device events, in order
    state.UpdateAxes(dt);                                     // smoothing, pointer deltas
    for (const auto& e : windowEvents) Dispatch(e);           // quit, focus, size
    // clang-format on
}

}  // namespace engine
