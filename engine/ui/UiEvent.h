#pragma once
// An ordered list of listeners, as interface events hold them (a button's
// onClick, a slider's onValueChanged). Listeners are appended at run time and
// stay for the widget's life; Invoke runs them in the order they were added.
// A listener added while the event runs is called from the next Invoke on;
// an exception in one listener is logged and the others still run.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) {
        if (listener) listeners_.push_back(std::move(listener));
    }
    void Invoke(Args... args) const {
        const std::vector<Listener> snapshot = listeners_;  // safe against listeners added during the call
        for (const Listener& l : snapshot) {
            try {
                l(args...);
            } catch (const std::exception& e) {
                Debug::LogError(std::string("UI: an event listener threw: ") + e.what());
            } catch (...) {
                Debug::LogError("UI: an event listener threw an unknown exception");
            }
        }
    }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
