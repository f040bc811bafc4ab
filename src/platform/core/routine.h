// Timed routines as C++20 coroutines.
//
// A routine is written as a function returning `Routine` that `co_await`s waits:
//   co_await WaitForSeconds(2);          // game time: stops while timeScale is 0
//   co_await WaitForSecondsRealtime(1);  // real time: runs on while the game is frozen
//   co_await NextFrame{};
//   co_await WaitUntil([&] { return done; });
//   co_await otherHandle;                // until another routine has finished
//   co_await WaitForRequest(request);    // until a web request is done (platform/net/web_request.h)
// `Behaviour::StartCoroutine` runs the body at once up to its first wait ("eager start");
// the runtime resumes it, after Update, on the first frame in which the wait is over.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

enum class WaitKind { None, GameTime, RealTime, NextFrame, Until, Routine };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;                 // game or real time at which the wait is over
    int suspendedFrame = -1;          // a routine never resumes in the frame it suspended
    std::function<bool()> condition;  // WaitKind::Until
    std::uint64_t routine = 0;        // WaitKind::Routine: the id of the awaited routine
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(h_); }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Names a started routine; reads as finished once the routine is done or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id() const { return id_; }
    bool running() const;
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    std::uint64_t id_ = 0;
};

namespace detail {
// Filled in by the awaitables below; the runtime reads it after each resumption.
void SetWait(Routine::promise_type& p, WaitState w);
double GameTimeNow();
double RealTimeNow();
int FrameNow();
}  // namespace detail

struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

struct WaitForSeconds : WaitBase {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h.promise(), {WaitKind::GameTime, detail::GameTimeNow() + seconds, detail::FrameNow(), {}});
    }
};

struct WaitForSecondsRealtime : WaitBase {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h.promise(), {WaitKind::RealTime, detail::RealTimeNow() + seconds, detail::FrameNow(), {}});
    }
};

struct NextFrame : WaitBase {
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h.promise(), {WaitKind::NextFrame, 0, detail::FrameNow(), {}});
    }
};

struct WaitUntil : WaitBase {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h.promise(), {WaitKind::Until, 0, detail::FrameNow(), condition});
    }
};

struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> c) : WaitUntil([c = std::move(c)] { return !c(); }) {}
};

// Awaiting a handle waits until that routine has finished. The runtime resumes the waiter
// the moment the awaited routine ends, in the same frame, wherever the two sit in its table.
struct WaitForRoutine : WaitBase {
    explicit WaitForRoutine(RoutineHandle h) : handle(h) {}
    RoutineHandle handle;
    bool await_ready() const { return !handle.running(); }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h.promise(), {WaitKind::Routine, 0, detail::FrameNow(), {}, handle.id()});
    }
};

inline WaitForRoutine operator co_await(RoutineHandle h) { return WaitForRoutine(h); }

}  // namespace engine
