#pragma once
// One event of an ad (loaded, closed, reward earned...): a list of handlers
// that any thread may add to or clear while another thread raises it. Raising
// calls a copy of the list, so a handler may add, clear or destroy its own ad
// while it runs. The ad's core decides whether an event may still be raised
// (a destroyed ad raises nothing); this class only keeps the handlers.
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Adds a handler; the id removes it again.
    std::uint64_t Add(Handler handler) {
        std::lock_guard lock(mutex_);
        const std::uint64_t id = nextId_++;
        handlers_.emplace_back(id, std::move(handler));
        return id;
    }
    AdEvent& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    // Removing and clearing release the handlers after the lock is let go, so
    // a handler whose captures own another ad may destroy it on the way out.
    void Remove(std::uint64_t id) {
        Handler removed;
        std::lock_guard lock(mutex_);
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->first == id) {
                removed = std::move(it->second);
                handlers_.erase(it);
                break;
            }
    }
    void Clear() {
        std::vector<std::pair<std::uint64_t, Handler>> removed;
        std::lock_guard lock(mutex_);
        removed.swap(handlers_);
    }
    bool Empty() const {
        std::lock_guard lock(mutex_);
        return handlers_.empty();
    }
    // The handlers as they are now, in the order they were added.
    std::vector<Handler> Snapshot() const {
        std::lock_guard lock(mutex_);
        std::vector<Handler> out;
        out.reserve(handlers_.size());
        for (const auto& h : handlers_) out.push_back(h.second);
        return out;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::uint64_t, Handler>> handlers_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
