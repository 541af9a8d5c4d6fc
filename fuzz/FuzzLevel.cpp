/*
 * Runs the level file parser on each fuzzer input and discards the parsed level.
 */
#include "FuzzTarget.h"

#include "scene/LevelFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::acceptOrRefuse([&] { glidepath::parseLevelFile(fuzz::text(data, size), "01_level.json"); });
    return 0;
}
