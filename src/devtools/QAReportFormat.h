#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

// How the QA report writes its numbers. Everything goes through std::to_chars and
// std::from_chars, which ignore the process locale: a tester's decimal comma never reaches the file.
namespace QuarrixSDKSlim::QAReport::Format {

// The shortest text that reads back as the same float: 1.02f is "1.02".
std::string Number(float i_Value);
// Fixed decimals: Fixed(3.14159, 2) is "3.14".
std::string Fixed(double i_Value, int i_Decimals);
// A byte count in MB (bytes x 2^-20) to 2 decimals.
std::string Megabytes(std::uint64_t i_Bytes);
// "(x, y, z)", one decimal each; a value that rounds to zero is "0.0", never "-0.0".
std::string Position(engine::Vec3 i_Position);

// Rounds to the nearest integer, halves to the even one: 62.5 is 62, 63.5 is 64.
long long RoundHalfToEven(double i_Value);
// Frames per second from the mean frame time in milliseconds; "0" without samples (or a mean
// that is not positive).
std::string FramesPerSecond(std::optional<double> i_MeanFrameMilliseconds);

// The report file's date: "y-MM-dd_HH-mm", where y is the year without its century and without
// a leading zero (2025 is "25", 2007 is "7").
std::string FileDate(const std::tm& i_LocalTime);

// A float written in the C locale; 0 when the text is not one.
float ParseFloat(std::string_view i_Text);

} // namespace QuarrixSDKSlim::QAReport::Format
