#pragma once

#include <utility>

#include "core/utils/MainThreadDispatcher.h"
#include "engine/core/Ref.h"

namespace QuarrixSDKSlim {

// The SDK reports on its own thread. Its handlers only hand the work to the main-thread
// dispatcher, which runs it on the next frame if the component still exists then; the Ref is
// taken on the main thread when the handler is subscribed and only read on the main thread.
template <class T, class Fn> void RunOnMainThread(const engine::Ref<T>& i_Self, Fn i_Action) {
    MainThreadDispatcher::Enqueue([i_Self, i_Action = std::move(i_Action)]() {
        if (T* self = i_Self.get()) i_Action(*self);
    });
}

// Ad units of the MAX settings: the Android set on Android, the iOS set everywhere else.
inline constexpr bool k_IsAndroid = false;

} // namespace QuarrixSDKSlim
