/*
 * Turns a label's text and settings into placed glyphs and emits them as textured quads. Both
 * populate, at the builder's pixel density, and layout, at the canvas's, go through layoutAt and
 * share its one cached result. Laying out can add glyphs to a font atlas and make it taller, so
 * the cache key holds the atlas heights beside the text, settings and box.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Canvas.h"

namespace engine {

Text::Text() {
    m_settings.regular = UiFont::defaultRegular();
    m_settings.bold = UiFont::defaultBold();
}

void Text::setFont(std::shared_ptr<UiFont> regular, std::shared_ptr<UiFont> bold) {
    // Regular must be assigned first, because a null bold face falls back to whatever regular has
    // just become.
    m_settings.regular = regular ? std::move(regular) : UiFont::defaultRegular();
    m_settings.bold = bold ? std::move(bold) : m_settings.regular;
}

// Text is rasterised at the pixels the canvas shows, so that scaled text stays crisp.
float Text::canvasPixelsPerUnit() const {
    if (isAttached())
        if (Canvas* c = rectTransform().canvas();
            c && c->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay)
            return c->scaleFactor();
    return 1.0f;
}

TextSettings Text::settingsNow(float pixelsPerUnit) const {
    TextSettings s = m_settings;
    s.color = drawColor();
    // The floor keeps the layout's later divisions by pixelsPerUnit away from zero.
    s.pixelsPerUnit = std::max(0.01f, pixelsPerUnit);
    return s;
}

float Text::preferredWidth() const {
    return TextLayout::measure(m_text, settingsNow(canvasPixelsPerUnit())).x;
}

float Text::preferredHeight() const {
    Vec2 box = rectTransform().rect().size;
    return TextLayout::layout(m_text, settingsNow(canvasPixelsPerUnit()), box).size.y;
}

const LaidOutText& Text::layout() const {
    return layoutAt(canvasPixelsPerUnit());
}

const LaidOutText& Text::layoutAt(float pixelsPerUnit) const {
    TextSettings s = settingsNow(pixelsPerUnit);
    Vec2 box = rectTransform().rect().size;
    LayoutKey key{m_text,
                  s.regular.get(),
                  s.bold.get(),
                  s.regular ? s.regular->atlasHeight() : 0,
                  s.bold ? s.bold->atlasHeight() : 0,
                  s.fontSize,
                  s.lineSpacing,
                  s.pixelsPerUnit,
                  m_bestFitMin,
                  s.color,
                  s.alignment,
                  s.wrap,
                  s.balanced,
                  s.richText,
                  m_bestFit,
                  box};
    // The result is a reference to m_cached, so a later call with another density overwrites what
    // an earlier caller still holds.
    if (m_hasCache && key == m_cachedKey) return m_cached;
    float scale = 1.0f;
    // The fitted size becomes a factor, so <size> runs shrink along with the rest: a 20 unit label
    // that fits at 15 is laid out at 0.75.
    if (m_bestFit && s.fontSize > 0.0f)
        scale = TextLayout::bestFitSize(m_text, s, box, m_bestFitMin, s.fontSize) / s.fontSize;
    m_cached = TextLayout::layout(m_text, s, box, scale);
    // Laying out may have grown an atlas; key the result on the heights its uvs belong to.
    key.regularAtlasHeight = s.regular ? s.regular->atlasHeight() : 0;
    key.boldAtlasHeight = s.bold ? s.bold->atlasHeight() : 0;
    m_cachedKey = std::move(key);
    m_hasCache = true;
    return m_cached;
}

void Text::populate(UiMeshBuilder& builder) {
    if (m_text.empty() || !m_settings.regular) return;
    Rect r = rectTransform().rect();
    const LaidOutText& laid = layoutAt(builder.pixelsPerUnit());
    if (m_outlineWidth > 0.0f && m_outlineColor.a > 0.0f) {
        // The glyph drawn eight times around its place, under the glyph itself.
        const float w = m_outlineWidth, d = m_outlineWidth * 0.7071f;
        // The diagonal offsets are scaled by about 1/√2 so that all eight copies lie at the same
        // distance: width 2 gives about 1.41 on each axis.
        const Vec2 offsets[8] = {Vec2(w, 0), Vec2(-w, 0), Vec2(0, w),  Vec2(0, -w),
                                 Vec2(d, d), Vec2(-d, d), Vec2(d, -d), Vec2(-d, -d)};
        // The rim keeps its own hue over coloured runs but takes each glyph's alpha, so it fades
        // with the glyph.
        Color rim = m_outlineColor * tint();
        for (const PlacedGlyph& g : laid.glyphs)
            for (const Vec2& o : offsets)
                builder.quad(g.font->texture(), Rect{r.position + g.rect.position + o, g.rect.size}, g.uv,
                             Color(Vec3(rim), rim.a * g.color.a));
    }
    // A separate pass after all the rims, so that a neighbour's rim can't cover a glyph.
    for (const PlacedGlyph& g : laid.glyphs) {
        Rect local{r.position + g.rect.position, g.rect.size};
        builder.quad(g.font->texture(), local, g.uv, g.color);
    }
}

} // namespace engine
