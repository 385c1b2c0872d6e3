/*
 * Runs queued tasks on one worker thread, in step with a clock that only Advance moves. Schedule
 * fills a heap; Advance marks what is released, wakes Run and waits until that has run or the
 * limit passes. One mutex guards the shared state, but tasks run with it unlocked, so they may
 * schedule more.
 */
#include "engine/sdk/AdScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.h"

namespace engine {

AdScheduler::AdScheduler() : worker_([this] { Run(); }) {}

AdScheduler::~AdScheduler() { Stop(); }

// Reversed because the standard heap keeps its largest item in front; here that must be the
// earliest.
bool AdScheduler::Later(const Item& a, const Item& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}

// Looking at the top is enough: a task queued since the last Advance is due no earlier than
// releasedTime_ and so sorts behind every released one.
bool AdScheduler::TopReleased() const {
    return !heap_.empty() && heap_.front().due <= releasedTime_ && heap_.front().seq <= releasedSeq_;
}

void AdScheduler::Schedule(double delaySeconds, Task task) {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    heap_.push_back(Item{now_ + std::max(0.0, delaySeconds), nextSeq_++, std::move(task)});
    std::push_heap(heap_.begin(), heap_.end(), Later);
}

double AdScheduler::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

bool AdScheduler::onWorkerThread() const { return std::this_thread::get_id() == worker_.get_id(); }

bool AdScheduler::Advance(double seconds, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    if (stop_) return true;
    now_ += std::max(0.0, seconds);
    releasedTime_ = now_;
    // With three tasks queued so far the mark is 3; one added by a handler gets number 4 and
    // waits, even with no delay.
    releasedSeq_ = nextSeq_ - 1;
    if (TopReleased()) wake_.notify_one();
    return idle_.wait_for(lock, limit, [this] { return stop_ || (!busy_ && !TopReleased()); });
}

void AdScheduler::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stop_ && !worker_.joinable()) return;
        stop_ = true;
    }
    wake_.notify_all();
    idle_.notify_all();
    if (worker_.joinable()) worker_.join();
    // Tasks hold handlers of game objects: release them here, on the stopping thread.
    std::vector<Item> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(heap_);
    }
}

void AdScheduler::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || TopReleased(); });
        if (stop_) return;
        std::pop_heap(heap_.begin(), heap_.end(), Later);
        Task task = std::move(heap_.back().task);
        heap_.pop_back();
        // Set before unlocking, or Advance could see an empty heap and return while the task still
        // runs.
        busy_ = true;
        lock.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("AdNetwork: an event handler threw: ") + e.what());
        } catch (...) {
            Debug::LogError("AdNetwork: an event handler threw");
        }
        task = nullptr;  // the handler's captures go before the frame goes on
        lock.lock();
        busy_ = false;
        if (!TopReleased()) idle_.notify_all();
    }
}

}  // namespace engine
