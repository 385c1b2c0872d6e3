#pragma once
// The ad network's own thread: a queue of tasks, each due at a time of the
// network's clock. The hub creates it and stops it when the network shuts
// down. The clock is frame time released by the main thread: Advance moves it
// on, lets the worker run every task that was queued and due at that moment
// (in due order, queue order for equal times) and waits until they have run.
// Tasks queued while that happens (a handler loading again) wait for the next
// Advance, so each frame sees exactly the events of its own time span and a
// seeded run replays the same way.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class AdScheduler {
public:
    using Task = std::function<void()>;

    AdScheduler();
    ~AdScheduler();  // Stop()
    AdScheduler(const AdScheduler&) = delete;
    AdScheduler& operator=(const AdScheduler&) = delete;

    // Any thread: runs `task` on the worker once the clock reaches now + delay.
    void Schedule(double delaySeconds, Task task);
    double now() const;
    bool onWorkerThread() const;

    // Main thread: moves the clock on and waits (at most `limit`) until the
    // tasks due by then have run. False when the wait ran out (a handler is
    // still busy); those tasks then finish on their own.
    bool Advance(double seconds, std::chrono::milliseconds limit);

    // Drops the queued tasks and joins the worker. Not from the worker itself.
    void Stop();

private:
    struct Item {
        double due;
        std::uint64_t seq;
        Task task;
    };
    static bool Later(const Item& a, const Item& b);  // heap order: the earliest on top
    bool TopReleased() const;                         // holds mutex_
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the worker: a task was released, or stop
    std::condition_variable idle_;  // Advance: nothing released is left
    std::vector<Item> heap_;
    double now_ = 0;
    double releasedTime_ = 0;
    std::uint64_t nextSeq_ = 1;
    std::uint64_t releasedSeq_ = 0;  // tasks queued after the last Advance wait for the next
    bool busy_ = false;              // the worker is running a task
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace engine
