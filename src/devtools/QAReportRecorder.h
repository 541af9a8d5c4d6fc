#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace QuarrixSDKSlim::QAReport {

// One measured quantity of the running game, the last few values of it: the report keeps the
// main thread's frame time over 15 frames, and one value of each render and memory counter.
class QAReportRecorder {
  public:
    QAReportRecorder(std::string i_Category, std::string i_Name, std::size_t i_Capacity);

    // Forgets every value.
    void Start();
    // Adds a value; the oldest goes once the recorder is full.
    void Push(double i_Value);

    std::size_t Count() const { return m_Values.size(); }
    // None while the recorder holds nothing.
    std::optional<double> LastValue() const;
    std::optional<double> Average() const;

    const std::string& Category() const { return m_Category; }
    const std::string& Name() const { return m_Name; }
    std::size_t Capacity() const { return m_Capacity; }

  private:
    std::string m_Category;
    std::string m_Name;
    std::size_t m_Capacity;
    std::deque<double> m_Values;
};

} // namespace QuarrixSDKSlim::QAReport
