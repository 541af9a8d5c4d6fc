#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"

namespace videotest {

// What make_sample_clip paints: a red bar 32 pixels wide over a dark blue field, starting at the
// left edge and moving 8 pixels right each frame.
inline const engine::Vec4 kBar(230 / 255.0f, 40 / 255.0f, 30 / 255.0f, 1.0f);
inline const engine::Vec4 kBackground(20 / 255.0f, 40 / 255.0f, 160 / 255.0f, 1.0f);
constexpr int kBarWidth = 32;
constexpr int kBarStep = 8;
constexpr double kFrame = 1.0 / 60.0; // the game's frame

inline std::filesystem::path clip(const std::string& name) {
    return std::filesystem::path(VIDEO_CLIPS_DIR) / name;
}

// Colours after the trip through YUV 4:2:0 and MPEG-4, compared per channel in 0..255 steps.
inline bool near(const engine::Vec4& a, const engine::Vec4& b, float tolerance = 12.0f / 255.0f) {
    return glm::all(glm::lessThanEqual(glm::abs(engine::Vec3(a) - engine::Vec3(b)), engine::Vec3(tolerance)));
}

inline std::string show(const engine::Vec4& c) {
    return "(" + std::to_string(int(c.r * 255 + 0.5f)) + ", " + std::to_string(int(c.g * 255 + 0.5f)) + ", " +
           std::to_string(int(c.b * 255 + 0.5f)) + ")";
}

// Which frame of the sample clip a picture shows, read from where its bar starts; -1 when the
// picture has no bar.
inline int barFrame(const engine::Image& image) {
    const int y = image.height / 2;
    for (int x = 0; x < image.width; ++x) {
        const int left = (x - 1 + image.width) % image.width;
        if (near(image.pixel(x, y), kBar) && near(image.pixel(left, y), kBackground)) return x / kBarStep;
    }
    return -1;
}

// A started scene with one object carrying a RawImage and a VideoPlayer that waits to be told.
class VideoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::reset();
        scene.start();
        engine::GameObject& go = scene.createObject("video");
        image = &go.addComponent<engine::RawImage>();
        player = &go.addComponent<engine::VideoPlayer>();
        player->setPlayOnAwake(false);
    }
    void TearDown() override { engine::Time::setTimeScale(1.0f); }

    void frames(int count, double seconds = kFrame) {
        for (int i = 0; i < count; ++i)
            scene.frame(seconds);
    }
    const engine::Image& picture() const { return player->texture()->image(); }
    int shownFrame() const { return barFrame(picture()); }

    engine::Scene scene;
    engine::RawImage* image = nullptr;
    engine::VideoPlayer* player = nullptr;
};

} // namespace videotest
