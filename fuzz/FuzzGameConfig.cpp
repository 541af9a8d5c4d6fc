/*
 * Feeds each fuzzer input, as text, to the loader of a GameConfig built afresh inside the
 * callback.
 */
#include "FuzzTarget.h"

#include "core/config/GameConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::acceptOrRefuse([&] {
        glidepath::GameConfig config;
        config.LoadFromText(fuzz::text(data, size), "game_config.json");
    });
    return 0;
}
