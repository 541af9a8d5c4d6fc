#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace QuarrixSDKSlim::QAReport {

// Carries the engine's log messages to the QA report on the main thread. A message logged on the
// main thread is handed over at once; one logged on any other thread waits here until the main
// thread drains the inbox, so the report is only ever touched from the main thread.
// Plain log lines are not wanted and are dropped here. The hook reaches the inbox through a weak
// pointer that it locks for the call: a worker inside the hook when the report goes away still
// holds a live inbox, never a freed report.
class QAReportLogInbox : public std::enable_shared_from_this<QAReportLogInbox> {
  public:
    struct Message {
        std::string Text;
        std::string StackTrace;
        engine::LogType Type = engine::LogType::Log;
    };
    using Receiver = std::function<void(const Message&)>;

    // Becomes the engine's log hook; `i_Receiver` gets each message on the thread that opens the
    // inbox, the main thread.
    void Open(Receiver i_Receiver);
    // No longer the hook; messages still waiting are dropped.
    void Close();
    // Hands the waiting messages to the receiver, oldest first (main thread only).
    void Drain();

    // What the hook does with one message (public for tests that feed it directly).
    void Receive(std::string_view i_Text, std::string_view i_StackTrace, engine::LogType i_Type);

  private:
    std::atomic<std::thread::id> m_MainThread;
    std::atomic<bool> m_Open = false;
    Receiver m_Receiver; // read and written on the main thread only
    std::mutex m_Mutex;
    std::vector<Message> m_Waiting;
};

} // namespace QuarrixSDKSlim::QAReport
