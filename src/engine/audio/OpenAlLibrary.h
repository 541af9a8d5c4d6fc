#pragma once

#include <string>

namespace engine {

// OpenAL, opened by the first call into it: when a mixing device is opened. A headless run keeps
// its sounds on the clock device and never loads the library or the sound back end behind it.
// The AL and ALC calls the audio device makes are defined here and forward to the library.
struct OpenAlLibrary {
    // Whether the library is open (it opens on the first call and stays open).
    static bool loaded();
    // Why it could not be opened, empty once it is open (asking opens it if nothing has yet).
    static const std::string& loadError();
};

} // namespace engine
