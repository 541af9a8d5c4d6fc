#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace QuarrixSDKSlim {

// Runs work handed over from other threads on the main thread. Enqueue may be called from any
// thread; the queue is drained once a frame by the dispatcher in the scene, so work queued now
// runs on the next frame. Work queued while the queue is being drained waits for the frame after.
class MainThreadDispatcher : public engine::Behaviour {
  public:
    // The dispatcher of the scene; throws std::logic_error when the scene has none. Main thread only.
    static MainThreadDispatcher& Instance();
    static bool Exists();

    // Thread-safe. The action runs at the start of a timed sequence that ends one frame later.
    static void Enqueue(std::function<void()> action);
    // Thread-safe. The sequence waits `delay` seconds (scaled time) before running the action.
    static void Enqueue(std::function<void()> action, float delay);
    // Thread-safe. Starts the given timed sequence on the dispatcher.
    static void Enqueue(engine::Coroutine sequence);

    // How many entries wait for the next drain (tests and diagnostics).
    static std::size_t PendingCount();

  protected:
    void awake() override;
    void update() override;

  private:
    using Entry = std::function<void(MainThreadDispatcher&)>;
    static void push(Entry i_Entry);

    inline static std::mutex s_QueueLock;
    inline static std::vector<Entry> _executionQueue;
    inline static engine::Ref<MainThreadDispatcher> _instance;
};

} // namespace QuarrixSDKSlim
