#pragma once

#include <filesystem>
#include <memory>

#include "engine/render/Image.h"

namespace engine {

class Scene;
class RenderTexture;

// What the last rendered frame cost: scene geometry only, post effects not counted.
struct FrameStats {
    int cameras = 0;
    int drawCalls = 0;
    int materialSwitches = 0; // times the bound material changed between draws
    long long triangles = 0;

    // The last frame any renderer drew (the QA report reads this).
    static const FrameStats& last();
};

// Draws a scene with OpenGL 3.3: every live camera, those with a render target first, each group
// by order, then the overlays registered with the scene's RenderSettings (the UI). Screen cameras
// draw into a frame of Screen's size, which render() then shows on the current context's default
// framebuffer and captureFrame() reads back.
// Needs a current context (Window) for its whole life.
class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void render(Scene& scene);
    // Where render() shows the frame on the default framebuffer, in its pixels from the top
    // left, scaled to fit and the rest cleared black; a zero size shows it 1:1 at the origin.
    void setOutputRect(int x, int y, int width, int height, int surfaceWidth, int surfaceHeight);

    // The last rendered frame, rows from the top.
    Image captureFrame() const;
    bool writePng(const std::filesystem::path& path) const { return captureFrame().writePng(path); }
    // What a camera last drew into this texture, rows from the top; empty if it was never drawn.
    Image readTexture(const RenderTexture& texture) const;

    const FrameStats& stats() const;
    // Waits until the GPU has finished every command given so far (timing, benchmarks).
    void finish() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
