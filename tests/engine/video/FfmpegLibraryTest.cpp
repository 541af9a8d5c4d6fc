#include <gtest/gtest.h>

#include <dlfcn.h>

#include "VideoFixture.h"
#include "engine/video/FfmpegLibrary.h"
#include "engine/video/VideoDecoder.h"

namespace {

const char* const kAvformat = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);

bool isLoaded(const char* soname) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// Taken before any test runs: linking FFmpeg into the program again would make every start
// pay for it.
const bool s_loadedAtStart = isLoaded(kAvformat);

TEST(FfmpegLibrary, LoadedOnlyWhenTheFirstClipIsOpened) {
    EXPECT_FALSE(s_loadedAtStart);
    engine::VideoDecoder decoder;
    ASSERT_TRUE(decoder.open(videotest::clip("bar_30.mp4"))) << decoder.error();
    EXPECT_TRUE(isLoaded(kAvformat));
    ASSERT_NE(engine::FfmpegLibrary::get(), nullptr);
    EXPECT_TRUE(engine::FfmpegLibrary::loadError().empty());
    EXPECT_EQ(decoder.readFrame(), engine::VideoDecoder::Read::Frame);
}

} // namespace
