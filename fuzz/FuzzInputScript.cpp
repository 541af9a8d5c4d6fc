#include "FuzzTarget.h"

#include "engine/input/InputTimeline.h"

// Scripts and recordings share one format; a recording accepted here is also written back the
// way --record writes it, which must not fail on anything the reader let in.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::acceptOrRefuse([&] {
        engine::InputTimeline timeline = engine::InputTimeline::parse(fuzz::text(data, size), "input.json");
        engine::InputTimeline::parse(timeline.toJson(), "again.json");
    });
    return 0;
}
