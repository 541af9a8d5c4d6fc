/*
 * Turns the report's numbers, positions and dates into text, and reads floats back. Number, Fixed
 * and the position helper share one std::to_chars wrapper, Megabytes goes through Fixed, and
 * FramesPerSecond rounds through RoundHalfToEven. The functions keep no state, so they can be
 * called in any order.
 */
#include "devtools/QAReportFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace QuarrixSDKSlim::QAReport::Format {

namespace {

constexpr double k_BytesPerMegabyte = 1024.0 * 1024.0;

// The arguments after the buffer pass straight to std::to_chars. Text longer than 64 characters
// reports an error and becomes "0": 1e70 with two decimals needs 74.
template <class... Args> std::string toChars(Args... i_Args) {
    std::array<char, 64> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), i_Args...);
    if (error != std::errc{}) return "0";
    return std::string(buffer.data(), end);
}

// A small negative such as -0.04 prints as "-0.0", so the sign is removed after rounding, not
// before.
std::string oneDecimal(float i_Value) {
    std::string text = toChars(double(i_Value), std::chars_format::fixed, 1);
    return text == "-0.0" ? "0.0" : text;
}

} // namespace

std::string Number(float i_Value) {
    return toChars(i_Value);
}

std::string Fixed(double i_Value, int i_Decimals) {
    return toChars(i_Value, std::chars_format::fixed, i_Decimals);
}

std::string Megabytes(std::uint64_t i_Bytes) {
    return Fixed(double(i_Bytes) / k_BytesPerMegabyte, 2);
}

std::string Position(engine::Vec3 i_Position) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "(" + std::string.
    std::string out = "(";
    out += oneDecimal(i_Position.x);
    out += ", ";
    out += oneDecimal(i_Position.y);
    out += ", ";
    out += oneDecimal(i_Position.z);
    out += ")";
    return out;
}

// floor keeps the fraction in [0, 1) for negatives too: -2.5 gives whole -3 and fraction 0.5, and
// as -3 is odd the result is -2.
long long RoundHalfToEven(double i_Value) {
    const double floor = std::floor(i_Value);
    const double fraction = i_Value - floor;
    long long whole = static_cast<long long>(floor);
    if (fraction > 0.5) return whole + 1;
    if (fraction < 0.5) return whole;
    return whole % 2 == 0 ? whole : whole + 1;
}

std::string FramesPerSecond(std::optional<double> i_MeanFrameMilliseconds) {
    // Written as a negated comparison so that a NaN mean also gives "0".
    if (!i_MeanFrameMilliseconds || !(*i_MeanFrameMilliseconds > 0.0)) return "0";
    return std::to_string(RoundHalfToEven(1000.0 / *i_MeanFrameMilliseconds));
}

std::string FileDate(const std::tm& i_LocalTime) {
    // tm_year counts from 1900, so 107 is 2007 and leaves 7.
    const int year = (i_LocalTime.tm_year + 1900) % 100;
    std::array<char, 32> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%d-%02d-%02d_%02d-%02d", year, i_LocalTime.tm_mon + 1,
                  i_LocalTime.tm_mday, i_LocalTime.tm_hour, i_LocalTime.tm_min);
    return buffer.data();
}

float ParseFloat(std::string_view i_Text) {
    float value = 0.0f;
    auto [end, error] = std::from_chars(i_Text.data(), i_Text.data() + i_Text.size(), value);
    // The whole text must be a number: "1.5s" stops early and gives 0, as does empty text.
    if (error != std::errc{} || end != i_Text.data() + i_Text.size()) return 0.0f;
    return value;
}

} // namespace QuarrixSDKSlim::QAReport::Format
