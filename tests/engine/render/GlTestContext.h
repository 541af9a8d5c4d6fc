#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

// A GL context and renderer for one test: offscreen, or a real window on the X display (Xvfb in CI).
struct GlTestContext {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;

    explicit GlTestContext(bool offscreen, int width = 64, int height = 96) {
        engine::WindowOptions options;
        options.width = width;
        options.height = height;
        options.offscreen = offscreen;
        options.vsync = false;
        std::string error;
        window = engine::Window::create(options, &error);
        if (window)
            renderer = std::make_unique<engine::Renderer>();
        else
            ADD_FAILURE() << "no GL context (" << (offscreen ? "offscreen" : "window") << "): " << error;
    }
    ~GlTestContext() {
        renderer.reset(); // its GL objects go while the context is still alive
        window.reset();
    }
    bool ok() const { return renderer != nullptr; }
};

// Colours compared per channel in 0..255 steps.
inline bool near(const engine::Vec4& a, const engine::Vec4& b, float tolerance = 3.0f / 255.0f) {
    return glm::all(glm::lessThanEqual(glm::abs(engine::Vec3(a) - engine::Vec3(b)), engine::Vec3(tolerance)));
}

inline std::string show(const engine::Vec4& c) {
    return "(" + std::to_string(int(c.r * 255 + 0.5f)) + ", " + std::to_string(int(c.g * 255 + 0.5f)) + ", " +
           std::to_string(int(c.b * 255 + 0.5f)) + ")";
}
