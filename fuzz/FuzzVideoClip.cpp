#include "FuzzTarget.h"

#include <vector>

#include "engine/video/VideoDecoder.h"

// The input is a downloaded clip. The decoder either plays it or refuses it with a reason; it
// decodes and converts at most a few pictures, looping once, as the promotion window does.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::scratchDir() / "VideoAd.mp4";
    fuzz::writeFile(file, data, size);
    engine::VideoDecoder decoder;
    if (!decoder.open(file)) {
        if (decoder.error().empty()) std::abort();
        return 0;
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(decoder.width()) * decoder.height() * 4);
    for (int pass = 0; pass < 2; ++pass) {
        for (int frame = 0; frame < 8; ++frame) {
            engine::VideoDecoder::Read read = decoder.readFrame();
            if (read != engine::VideoDecoder::Read::Frame) break;
            decoder.takeFrame();
            (void)decoder.convertFrame(rgba);
        }
        if (!decoder.rewind()) break;
    }
    return 0;
}
