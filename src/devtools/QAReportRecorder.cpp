/*
 * Keeps a sliding window of the newest values, from which the last value and the mean are read.
 */
#include "devtools/QAReportRecorder.h"

#include <algorithm>
#include <numeric>

namespace QuarrixSDKSlim::QAReport {

// A capacity of 0 becomes 1; otherwise Push would discard the value it had just added.
QAReportRecorder::QAReportRecorder(std::string i_Category, std::string i_Name, std::size_t i_Capacity)
    : m_Category(std::move(i_Category)), m_Name(std::move(i_Name)),
      m_Capacity(std::max<std::size_t>(1, i_Capacity)) {}

void QAReportRecorder::Start() {
    m_Values.clear();
}

void QAReportRecorder::Push(double i_Value) {
    m_Values.push_back(i_Value);
    // With capacity 3, pushing 1, 2, 3, 4 leaves 2, 3, 4 and an average of 3.
    while (m_Values.size() > m_Capacity)
        m_Values.pop_front();
}

std::optional<double> QAReportRecorder::LastValue() const {
    if (m_Values.empty()) return std::nullopt;
    return m_Values.back();
}

std::optional<double> QAReportRecorder::Average() const {
    if (m_Values.empty()) return std::nullopt;
    return std::accumulate(m_Values.begin(), m_Values.end(), 0.0) / double(m_Values.size());
}

} // namespace QuarrixSDKSlim::QAReport
