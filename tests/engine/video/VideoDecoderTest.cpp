#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "VideoFixture.h"
#include "engine/video/VideoDecoder.h"

using namespace engine;
using namespace videotest;

namespace {

// The converter works in blocks of pixels: a picture whose width is not a multiple of the block
// must still be written into exactly width x height pixels and not a byte past them.
TEST(VideoDecoder, ConvertsPicturesOfAnyWidthWithoutWritingPastTheBuffer) {
    constexpr std::uint8_t kGuard = 0xA5;
    constexpr std::size_t kGuardBytes = 256;
    struct Case {
        const char* file;
        int width, height;
    };
    for (const Case& c : {Case{"narrow_2x48.mp4", 2, 48}, Case{"small_6x6.mp4", 6, 6},
                          Case{"odd_blocks_10x4.mp4", 10, 4}, Case{"bar_30.mp4", 320, 240}}) {
        SCOPED_TRACE(c.file);
        VideoDecoder decoder;
        ASSERT_TRUE(decoder.open(clip(c.file))) << decoder.error();
        ASSERT_EQ(decoder.width(), c.width);
        ASSERT_EQ(decoder.height(), c.height);
        ASSERT_EQ(decoder.readFrame(), VideoDecoder::Read::Frame) << decoder.error();
        decoder.takeFrame();

        const std::size_t size = static_cast<std::size_t>(c.width) * c.height * 4;
        std::vector<std::uint8_t> memory(size + kGuardBytes, kGuard);
        ASSERT_TRUE(decoder.convertFrame(std::span(memory.data(), size))) << decoder.error();
        EXPECT_TRUE(std::all_of(memory.begin() + static_cast<std::ptrdiff_t>(size), memory.end(),
                                [](std::uint8_t b) { return b == kGuard; }))
            << "bytes past the picture were written";

        // The first frame's bar covers the left 32 pixels: the whole of the narrow clips.
        const std::size_t middle = (static_cast<std::size_t>(c.height / 2) * c.width) * 4;
        const Vec4 pixel(memory[middle] / 255.0f, memory[middle + 1] / 255.0f, memory[middle + 2] / 255.0f,
                         1.0f);
        EXPECT_TRUE(near(pixel, kBar)) << show(pixel);
        EXPECT_FALSE(decoder.convertFrame(std::span(memory.data(), size - 4)))
            << "a buffer of the wrong size";
    }
}

} // namespace
