/*
 * Reads the machine's description and the process's memory use from Linux files, the C library,
 * SDL and the engine's screen. ReadDeviceInfo gathers the text fields through small helpers, each
 * with a fallback for a source that gives nothing. The three memory functions take a fresh reading
 * at each call and share no state.
 */
#include "devtools/QAReportSystem.h"

#include <SDL.h>
#include <malloc.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <string>

// Under AddressSanitizer the heap is the sanitizer's, which the C library's counters never see;
// the sanitizer's runtime answers instead.
#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" std::size_t __sanitizer_get_heap_size();
#endif

#include "devtools/QAReportFormat.h"
#include "engine/render/Screen.h"
#include "ui/menus/ScreenData.h"

namespace QuarrixSDKSlim::QAReport::System {

namespace {

constexpr std::uint64_t k_BytesPerMegabyte = 1024 * 1024;
constexpr unsigned k_GlRenderer = 0x1F01; // GL_RENDERER

// The value after "key=" or "key:" on the first line that starts with the key, unquoted.
std::string firstValue(const char* i_File, const std::string& i_Key, char i_Separator) {
    // A file that cannot be opened yields no lines, so the result is empty and the caller picks
    // its fallback.
    std::ifstream in(i_File);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(i_Key)) continue;
        // Cuts at the first separator, so later ones stay in the value. For PRETTY_NAME="Some
        // Linux" the rest is the quoted name, and the two erases below strip the quotes.
        std::size_t at = line.find(i_Separator);
        if (at == std::string::npos) continue;
        std::string value = line.substr(at + 1);
        // If the value is all blanks and quotes, the search returns npos and this erases
        // everything; the next line then computes npos + 1 = 0 and erases from 0, which is
        // harmless on an empty string.
        value.erase(0, value.find_first_not_of(" \t\""));
        value.erase(value.find_last_not_of(" \t\"") + 1);
        return value;
    }
    return {};
}

std::string operatingSystem() {
    utsname names{};
    // The kernel name is built first because it serves both as the whole answer without a
    // distribution name and as the part in brackets with one.
    const std::string kernel =
        uname(&names) == 0 ? std::string(names.sysname) + " " + names.release : "Linux";
    const std::string distribution = firstValue("/etc/os-release", "PRETTY_NAME=", '=');
    return distribution.empty() ? kernel : distribution + " (" + kernel + ")";
}

std::string processor() {
    // Some architectures list no "model name" in cpuinfo; the machine type from uname, such as
    // "aarch64", then stands in.
    std::string model = firstValue("/proc/cpuinfo", "model name", ':');
    if (!model.empty()) return model;
    utsname names{};
    return uname(&names) == 0 ? names.machine : "Unknown";
}

std::string systemMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 on failure, which must be caught before the casts to unsigned make it a
    // huge number.
    if (pages <= 0 || pageSize <= 0) return "0";
    // Multiplied in 64 bits, then rounded down to whole megabytes: 4194304 pages of 4096 bytes
    // give 16384.
    return std::to_string(std::uint64_t(pages) * std::uint64_t(pageSize) / k_BytesPerMegabyte);
}

// The renderer string of the current OpenGL context, through SDL's loader (no GL headers here).
std::string graphicsDevice() {
    // glGetString needs a current context, so without video or a context the function is not even
    // looked up.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(k_GlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

} // namespace

QA_DeviceInfo ReadDeviceInfo() {
    QA_DeviceInfo info;
    info.OS = operatingSystem();
    info.CPU = processor();
    info.SystemMemory = systemMemory();
    const std::string gpu = graphicsDevice();
    // An empty renderer string decides both this field and GraphicsAPI below, so the two agree.
    info.GPU = gpu.empty() ? "None" : gpu;
    // OpenGL has no portable query for the device's memory.
    // One-letter strings built this way: GCC 12 warns falsely (-Wrestrict) on = "0".
    info.GPU_Memory = std::string(1, '0');
    info.GraphicsAPI = gpu.empty() ? "Null" : "OpenGLCore";
    info.Resolution = std::to_string(engine::Screen::height());
    info.Resolution += " / ";
    info.Resolution += std::to_string(engine::Screen::width());
    ScreenData screen;
    info.ScreenSize = std::string(1, '~');
    info.ScreenSize += Format::Fixed(screen.ScreenDiagonalSizeInches(), 1);
    info.ScreenSize += "\"";
    return info;
}

std::uint64_t UsedMemoryBytes() {
    std::ifstream in("/proc/self/statm");
    std::uint64_t size = 0, resident = 0;
    // statm counts in pages, total size first and resident size second; the first is read only to
    // reach the second.
    if (!(in >> size >> resident)) return 0;
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pageSize > 0 ? resident * std::uint64_t(pageSize) : 0;
}

std::uint64_t HeapInUseBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 heap = mallinfo2();
    // Large blocks are mapped outside the arenas and counted in hblkhd alone, so they are added to
    // the arena bytes in use.
    return heap.uordblks + heap.hblkhd;
#endif
}

std::uint64_t HeapReservedBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_heap_size();
#else
    const struct mallinfo2 heap = mallinfo2();
    // arena includes free space the allocator still holds, unlike uordblks; mapped blocks are
    // added here too, which keeps the two heap figures comparable.
    return heap.arena + heap.hblkhd;
#endif
}

} // namespace QuarrixSDKSlim::QAReport::System
