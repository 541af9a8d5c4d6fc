#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace glidepath {

// Paper confetti drawn on a canvas: Play() throws a burst of small spinning pieces up from the
// bottom of the rectangle; they flutter down under gravity and fade out at the end of their life.
// The result screens' celebration, drawn with the screen so it shows above the card.
class ConfettiBurst : public engine::Cloneable<ConfettiBurst, engine::Graphic> {
  public:
    struct Piece {
        engine::Vec2 position{0.0f}; // local units
        engine::Vec2 velocity{0.0f};
        float angle = 0.0f; // degrees
        float spin = 0.0f;  // degrees per second
        float flutter = 0.0f;
        float age = 0.0f;
        engine::Color color{1.0f};
    };

    int Count = 70;
    float Lifetime = 2.6f;
    // Where the pieces start, as fractions of the rectangle, and the spread of their launch.
    engine::Vec2 Origin{0.5f, 0.0f};
    float LaunchSpeed = 3000.0f;
    float HeadingDegrees = 90.0f; // 90 throws straight up
    float SpreadDegrees = 22.0f;
    float Gravity = 1100.0f;
    engine::Vec2 PieceSize{26.0f, 14.0f};
    std::vector<engine::Color> Colors;

    void Play();
    void Clear();
    bool IsPlaying() const { return !m_Pieces.empty(); }
    const std::vector<Piece>& Pieces() const { return m_Pieces; }

    void populate(engine::UiMeshBuilder& i_Builder) override;

  protected:
    void update() override;
    void onDisable() override;

  private:
    std::vector<Piece> m_Pieces;
};

} // namespace glidepath
