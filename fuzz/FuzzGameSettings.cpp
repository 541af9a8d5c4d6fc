/*
 * Loads each fuzzer input as settings text into a new GameSettings, so inputs never share one
 * object.
 */
#include "FuzzTarget.h"

#include "core/config/GameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::acceptOrRefuse([&] {
        QuarrixSDKSlim::GameSettings settings;
        settings.LoadFromText(fuzz::text(data, size), "game_settings.json");
    });
    return 0;
}
