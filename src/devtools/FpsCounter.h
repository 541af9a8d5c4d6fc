#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {
class Graphic;
class Text;
} // namespace engine

namespace QuarrixSDKSlim {

// The frame-rate counter of development builds: frame rate and frame time over the last half
// second of real time, and the renderer's draw calls and triangles of the last frame. A dot
// beside it turns amber below 50 frames per second and red below 30.
class FpsCounter : public engine::Behaviour {
  public:
    static constexpr float k_RefreshSeconds = 0.5f;
    static constexpr float k_GoodFPS = 50.0f;
    static constexpr float k_PoorFPS = 30.0f;

    engine::Ref<engine::Text> Label;
    engine::Ref<engine::Graphic> Indicator;

    // "60 FPS  16.7 ms" over "12 draws  3.4k tris".
    static std::string Describe(float i_FramesPerSecond, float i_FrameMilliseconds, int i_DrawCalls,
                                long long i_Triangles);
    // Green, amber or red for the frame rate.
    static engine::Color HealthColor(float i_FramesPerSecond);

  protected:
    void onEnable() override;
    void update() override;

  private:
    void Refresh();

    double m_Elapsed = 0.0;
    int m_Frames = 0;
};

} // namespace QuarrixSDKSlim
