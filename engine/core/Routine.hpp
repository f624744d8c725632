// Timed sequences: the coroutine type of a behaviour's sequences and the waits it can co_await.
//
// A sequence is a member function of a behaviour returning Routine, started with StartRoutine. Its first
// segment runs inside StartRoutine; after that it resumes once a frame where its wait is over. It ends
// when it returns, when stopped by handle, or when its behaviour's object is deactivated or destroyed.
//
// Lifetime rule: a Routine must not take references or pointers to the caller's locals, and lambdas it
// awaits must capture `this` or values only. The state of a sequence lives in its behaviour (or in
// by-value parameters, which the coroutine frame keeps).
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class AsyncOperation;
class Behaviour;
struct RoutineTask;

/// What a suspended sequence waits for; set by the awaitables below, checked by the scheduler.
struct RoutineWait {
    enum class Kind { None, NextFrame, GameTime, RealTime, EndOfFrame, FixedUpdate, Until, Operation };
    Kind kind = Kind::None;
    std::int64_t frame = 0;
    double until = 0.0;
    std::function<bool()> done;
    std::shared_ptr<AsyncOperation> operation;
};

/// The return type of a timed sequence. Owns its coroutine until handed to StartRoutine (or awaited by
/// another sequence); a Routine that is never started is destroyed with it.
class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    /// The coroutine of this sequence; it names the sequence after it has been handed to StartRoutine.
    Handle coroutine() const { return handle_; }
    /// Gives up ownership of the coroutine.
    Handle Release();

    // Awaiting a Routine runs it as a nested sequence: its first segment runs at once, and the awaiting
    // sequence resumes right after it ends.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

/// Identifies a started sequence; empty when the start failed or the sequence already ended.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
/// Sets the wait of the sequence that is suspending.
void SetWait(Routine::Handle h, RoutineWait wait);
}  // namespace detail

/// Base of the engine's waits. A wait object holds only its parameters, so one can be kept in a field and
/// awaited any number of times.
struct RoutineAwaitable {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

/// Resumes in the next frame, after Update.
struct NextFrame : RoutineAwaitable {
    void await_suspend(Routine::Handle h) const;
};

/// Resumes once `seconds` of game time have passed (stands still while the time scale is 0).
struct WaitForSeconds : RoutineAwaitable {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const;
};

/// Resumes once `seconds` of unscaled time have passed.
struct WaitForSecondsRealtime : RoutineAwaitable {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const;
};

/// Resumes at the end of the current frame, after LateUpdate (when awaited at the end of a frame, at the
/// end of the next one).
struct WaitForEndOfFrame : RoutineAwaitable {
    void await_suspend(Routine::Handle h) const;
};

/// Resumes right after the next fixed step.
struct WaitForFixedUpdate : RoutineAwaitable {
    void await_suspend(Routine::Handle h) const;
};

/// Resumes when the condition holds; it is first tested in the next frame, then once a frame after Update.
struct WaitUntil : RoutineAwaitable {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    void await_suspend(Routine::Handle h) const;
};

/// Resumes when the condition no longer holds; tested like WaitUntil.
struct WaitWhile : RoutineAwaitable {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    void await_suspend(Routine::Handle h) const;
};

/// `co_await operation;` waits until an asynchronous operation is done (at once when it already is).
/// Await an operation kept in a member, not the temporary a call returns: g++ 12 can destroy such a
/// temporary awaiter while the routine is suspended (seen under AddressSanitizer).
struct OperationAwaiter {
    std::shared_ptr<AsyncOperation> operation;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
OperationAwaiter operator co_await(std::shared_ptr<AsyncOperation> operation);

}  // namespace engine
