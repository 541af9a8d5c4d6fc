#pragma once

#include <cstdint>

#include "devtools/QAReportTypes.h"

// What the machine says about itself, for the QA report.
namespace QuarrixSDKSlim::QAReport::System {

// OS, CPU, memory, graphics device and screen, filled as the report's table asks. Without a
// graphics context (headless runs) the GPU reads "None" and the API "Null".
QA_DeviceInfo ReadDeviceInfo();

// The process's resident memory.
std::uint64_t UsedMemoryBytes();
// What the heap allocator has handed out and not taken back.
std::uint64_t HeapInUseBytes();
// What the heap allocator holds from the system, in use or not.
std::uint64_t HeapReservedBytes();

} // namespace QuarrixSDKSlim::QAReport::System
