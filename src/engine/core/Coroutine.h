#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

// What a suspended coroutine waits for.
struct CoroutineWait {
    enum class Kind { None, NextFrame, Seconds, SecondsRealtime, FixedUpdate, Until };
    Kind kind = Kind::None;
    double seconds = 0;
    std::function<bool()> until;
};

// A timed sequence running across frames: the return type of a coroutine body.
//   engine::Coroutine blink() { for (;;) { toggle(); co_await engine::waitSeconds(0.5); } }
// Start it with Behaviour::startCoroutine; it runs at once up to its first co_await.
class Coroutine {
public:
    struct promise_type {
        // Frames come from a pool of recycled blocks: coroutines start during play, and each
        // frame would otherwise be a heap allocation.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        CoroutineWait wait;
        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : m_handle(h) {}
    Coroutine(Coroutine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = nullptr; }
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (m_handle) m_handle.destroy();
            m_handle = o.m_handle;
            o.m_handle = nullptr;
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() {
        if (m_handle) m_handle.destroy();
    }

    // Hands the frame over to the scheduler.
    Handle release() {
        Handle h = m_handle;
        m_handle = nullptr;
        return h;
    }

private:
    Handle m_handle;
};

struct CoroutineAwaiter {
    CoroutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

CoroutineAwaiter nextFrame();
CoroutineAwaiter waitSeconds(double seconds);         // scaled time
CoroutineAwaiter waitSecondsRealtime(double seconds); // unaffected by the time scale
CoroutineAwaiter waitForFixedUpdate();
CoroutineAwaiter waitUntil(std::function<bool()> predicate);

// Names a started coroutine so it can be stopped; 0 is none.
struct CoroutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const CoroutineId&) const = default;
};

} // namespace engine
