#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the engine on
// the main thread. Contract:
//  - StartRoutine runs the routine synchronously up to its first wait.
//  - A wait started in frame N resumes in a later frame: time waits on the first
//    frame whose clock reaches the duration, NextFrame in frame N+1,
//    WaitForFixedUpdate after the next physics step, WaitForEndOfFrame after the
//    frame is drawn, an AsyncOperation when it is done, another routine when it
//    finishes (its value is the result of co_await).
//  - Deactivating the owner's object, destroying the owner or unloading its scene
//    ends the routine for good; its frame is destroyed and no further step runs.
//    Disabling the owner component does not stop it.
//  - An exception escaping a routine is logged and ends that routine only.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Object.h"

namespace engine {

class Component;

// Scaled game seconds (stops at time scale 0, stretches in slow motion).
struct WaitForSeconds {
    float seconds;
};
// Unscaled seconds: keeps running while the game is paused by the time scale.
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitUntil {
    std::function<bool()> predicate;
};

using RoutineId = unsigned long long;

namespace detail {

enum class WaitKind { None, Frame, Scaled, Realtime, EndOfFrame, FixedUpdate, Until, Operation };

struct RoutineTask {
    Ref<Component> owner;
    RoutineId id = 0;
    std::coroutine_handle<> root;  // owned: destroying it destroys every nested frame
    std::coroutine_handle<> leaf;  // innermost suspended frame, resumed next
    WaitKind wait = WaitKind::None;
    unsigned long long armedFrame = 0;
    double until = 0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;
    std::exception_ptr error;
    bool finished = false;
    bool stopped = false;
    bool running = false;
};

// Implemented by the engine: records what the task waits for, stamped with the current frame and clock.
void ArmWait(RoutineTask* task, WaitKind kind, double seconds = 0);

struct PromiseBase {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            PromiseBase& p = h.promise();
            if (p.continuation) {
                p.task->leaf = p.continuation;
                return p.continuation;
            }
            if (p.task) {
                p.task->finished = true;
                p.task->error = p.error;
            }
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }

    struct WaitAwaiter {
        RoutineTask* task;
        WaitKind kind;
        double seconds;
        std::function<bool()> predicate;
        std::shared_ptr<AsyncOperation> operation;
        bool await_ready() {
            if (kind == WaitKind::Operation) return !operation || operation->isDone();
            return false;
        }
        void await_suspend(std::coroutine_handle<>) {
            ArmWait(task, kind, seconds);
            task->predicate = std::move(predicate);
            task->operation = std::move(operation);
        }
        void await_resume() {}
    };
    WaitAwaiter await_transform(WaitForSeconds w) { return {task, WaitKind::Scaled, w.seconds, {}, {}}; }
    WaitAwaiter await_transform(WaitForSecondsRealtime w) {
        return {task, WaitKind::Realtime, w.seconds, {}, {}};
    }
    WaitAwaiter await_transform(NextFrame) { return {task, WaitKind::Frame, 0, {}, {}}; }
    WaitAwaiter await_transform(WaitForEndOfFrame) { return {task, WaitKind::EndOfFrame, 0, {}, {}}; }
    WaitAwaiter await_transform(WaitForFixedUpdate) { return {task, WaitKind::FixedUpdate, 0, {}, {}}; }
    WaitAwaiter await_transform(WaitUntil w) {
        return {task, WaitKind::Until, 0, std::move(w.predicate), {}};
    }
    template <class Op>
    requires std::is_base_of_v<AsyncOperation, Op> WaitAwaiter await_transform(std::shared_ptr<Op> op) {
        return {task, WaitKind::Operation, 0, {}, std::static_pointer_cast<AsyncOperation>(std::move(op))};
    }
    // Awaiting a nested routine: see BasicRoutine's awaiter below.
    template <class R>
    requires requires(R r) { r.IsRoutine(); }
    R&& await_transform(R&& r) { return std::forward<R>(r); }
};

template <class T>
struct Promise;

}  // namespace detail

// A routine returning T (void for the common case). Move-only; owns its frame
// until it is started or awaited.
template <class T = void>
class [[nodiscard]] BasicRoutine {
public:
    using promise_type = detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    BasicRoutine() = default;
    explicit BasicRoutine(Handle h) : handle_(h) {}
    BasicRoutine(BasicRoutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    BasicRoutine& operator=(BasicRoutine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~BasicRoutine() {
        if (handle_) handle_.destroy();
    }
    void IsRoutine() const {}
    Handle release() { return std::exchange(handle_, {}); }
    Handle handle() const { return handle_; }

    // co_await child: starts the child at once; the parent resumes when it finishes.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) {
        auto& cp = handle_.promise();
        cp.task = parent.promise().task;
        cp.continuation = parent;
        cp.task->leaf = handle_;
        cp.task->wait = detail::WaitKind::None;
        return handle_;
    }
    T await_resume() {
        if (!handle_) {
            if constexpr (std::is_void_v<T>)
                return;
            else
                return T{};
        }
        auto& p = handle_.promise();
        if (p.error) std::rethrow_exception(p.error);
        if constexpr (!std::is_void_v<T>) return std::move(*p.value);
    }

private:
    Handle handle_;
};

using Routine = BasicRoutine<void>;
template <class T>
using RoutineOf = BasicRoutine<T>;

namespace detail {

template <class T>
struct Promise : PromiseBase {
    std::optional<T> value;
    BasicRoutine<T> get_return_object() {
        return BasicRoutine<T>(std::coroutine_handle<Promise>::from_promise(*this));
    }
    void return_value(T v) { value = std::move(v); }
};

template <>
struct Promise<void> : PromiseBase {
    BasicRoutine<void> get_return_object() {
        return BasicRoutine<void>(std::coroutine_handle<Promise>::from_promise(*this));
    }
    void return_void() {}
};

}  // namespace detail

}  // namespace engine
