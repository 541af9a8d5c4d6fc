#include "core/utils/MainThreadDispatcher.h"

#include <stdexcept>

namespace QuarrixSDKSlim {

namespace {

engine::Coroutine runThenWaitFrame(std::function<void()> action) {
    action();
    co_await engine::nextFrame();
}

engine::Coroutine waitThenRun(std::function<void()> action, float delay) {
    co_await engine::waitSeconds(delay);
    action();
}

} // namespace

MainThreadDispatcher& MainThreadDispatcher::Instance() {
    if (!_instance)
        throw std::logic_error(
            "MainThreadDispatcher could not be found: add a MainThreadDispatcher object to "
            "the scene before using it.");
    return *_instance;
}

bool MainThreadDispatcher::Exists() {
    return static_cast<bool>(_instance);
}

void MainThreadDispatcher::push(Entry i_Entry) {
    std::lock_guard<std::mutex> lock(s_QueueLock);
    _executionQueue.push_back(std::move(i_Entry));
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    push([action = std::move(action)](MainThreadDispatcher& d) {
        d.startCoroutine(runThenWaitFrame(action));
    });
}

void MainThreadDispatcher::Enqueue(std::function<void()> action, float delay) {
    push([action = std::move(action), delay](MainThreadDispatcher& d) {
        d.startCoroutine(waitThenRun(action, delay));
    });
}

void MainThreadDispatcher::Enqueue(engine::Coroutine sequence) {
    // std::function needs a copyable callable; the sequence itself can only move.
    auto held = std::make_shared<engine::Coroutine>(std::move(sequence));
    push([held](MainThreadDispatcher& d) { d.startCoroutine(std::move(*held)); });
}

std::size_t MainThreadDispatcher::PendingCount() {
    std::lock_guard<std::mutex> lock(s_QueueLock);
    return _executionQueue.size();
}

void MainThreadDispatcher::awake() {
    // The first dispatcher wins; when its scene goes, the next scene's dispatcher takes over.
    if (!_instance) _instance = this;
}

void MainThreadDispatcher::update() {
    if (_instance.get() != this) return; // only the registered dispatcher drains the queue
    // Take the whole queue under the lock and run it without holding the lock, so an entry that
    // queues more work (or another thread doing so) never blocks; that work runs next frame.
    std::vector<Entry> entries;
    {
        std::lock_guard<std::mutex> lock(s_QueueLock);
        entries.swap(_executionQueue);
    }
    for (Entry& entry : entries)
        entry(*this);
}

} // namespace QuarrixSDKSlim
