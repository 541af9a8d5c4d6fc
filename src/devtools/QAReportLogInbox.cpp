/*
 * Passes warnings and errors from the engine's log hook to one receiver. Open installs the hook,
 * Receive delivers or queues by calling thread, Drain empties the queue, and Close undoes Open.
 * The mutex guards the queue alone.
 */
#include "devtools/QAReportLogInbox.h"

namespace QuarrixSDKSlim::QAReport {

void QAReportLogInbox::Open(Receiver i_Receiver) {
    {
        std::lock_guard lock(m_Mutex);
        m_Waiting.clear();
    }
    m_Receiver = std::move(i_Receiver);
    // Receive compares against this id, so it is set before the hook goes in.
    m_MainThread = std::this_thread::get_id();
    m_Open = true;
    std::weak_ptr<QAReportLogInbox> inbox = weak_from_this();
    engine::Log::setHook(
        [inbox](std::string_view i_Text, std::string_view i_StackTrace, engine::LogType i_Type) {
            if (std::shared_ptr<QAReportLogInbox> open = inbox.lock())
                open->Receive(i_Text, i_StackTrace, i_Type);
        });
}

void QAReportLogInbox::Close() {
    // The exchange lets one caller through, so a repeated Close leaves the hook alone.
    if (!m_Open.exchange(false)) return;
    engine::Log::setHook(nullptr);
    m_Receiver = nullptr;
    std::lock_guard lock(m_Mutex);
    m_Waiting.clear();
}

void QAReportLogInbox::Drain() {
    std::vector<Message> waiting;
    {
        std::lock_guard lock(m_Mutex);
        // Swapping keeps the lock short: the receiver runs unlocked, and messages queued meanwhile
        // wait for the next Drain.
        waiting.swap(m_Waiting);
    }
    for (const Message& message : waiting) {
        if (!m_Receiver) return;
        m_Receiver(message);
    }
}

void QAReportLogInbox::Receive(std::string_view i_Text, std::string_view i_StackTrace,
                               engine::LogType i_Type) {
    if (!m_Open || i_Type == engine::LogType::Log) return;
    // The views are copied into strings because a queued message outlives this call.
    Message message{std::string(i_Text), std::string(i_StackTrace), i_Type};
    if (std::this_thread::get_id() == m_MainThread.load()) {
        if (m_Receiver) m_Receiver(message);
        return;
    }
    std::lock_guard lock(m_Mutex);
    m_Waiting.push_back(std::move(message));
}

} // namespace QuarrixSDKSlim::QAReport
