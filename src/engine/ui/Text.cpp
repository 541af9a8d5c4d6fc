#include "engine/ui/Text.h"

#include "engine/ui/Canvas.h"

namespace engine {

Text::Text() {
    m_settings.regular = Font::defaultRegular();
    m_settings.bold = Font::defaultBold();
}

void Text::setFont(std::shared_ptr<Font> regular, std::shared_ptr<Font> bold) {
    m_settings.regular = regular ? std::move(regular) : Font::defaultRegular();
    m_settings.bold = bold ? std::move(bold) : m_settings.regular;
}

TextSettings Text::settingsNow() const {
    TextSettings s = m_settings;
    s.color = drawColor();
    // Rasterise at the pixels the canvas shows so that scaled text stays crisp.
    if (isAttached())
        if (Canvas* c = rectTransform().canvas(); c && c->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay)
            s.pixelsPerUnit = std::max(0.01f, c->scaleFactor());
    return s;
}

float Text::preferredWidth() const { return TextLayout::measure(m_text, settingsNow()).x; }

float Text::preferredHeight() const {
    Vec2 box = rectTransform().rect().size;
    return TextLayout::layout(m_text, settingsNow(), box).size.y;
}

LaidOutText Text::layout() const {
    TextSettings s = settingsNow();
    Vec2 box = rectTransform().rect().size;
    float scale = 1.0f;
    if (m_bestFit && s.fontSize > 0.0f)
        scale = TextLayout::bestFitSize(m_text, s, box, m_bestFitMin, s.fontSize) / s.fontSize;
    return TextLayout::layout(m_text, s, box, scale);
}

void Text::populate(UiMeshBuilder& builder) {
    if (m_text.empty() || !m_settings.regular) return;
    Rect r = rectTransform().rect();
    LaidOutText laid = layout();
    for (const PlacedGlyph& g : laid.glyphs) {
        Rect local{r.position + g.rect.position, g.rect.size};
        builder.quad(UiTexture{g.font->atlas(), {}}, local, g.uv, g.color);
    }
}

} // namespace engine
