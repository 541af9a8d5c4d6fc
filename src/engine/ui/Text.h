#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

// A text label inside its rectangle: font size, colour, one of nine alignments, wrapping at
// the rectangle's width (or overflowing it), the rich-text subset of RichText, and an optional
// best fit that shrinks the size (down to bestFitMinSize) until the text fits the rectangle.
class Text : public Cloneable<Text, Graphic> {
  public:
    Text();

    const std::string& text() const { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }
    float fontSize() const { return m_settings.fontSize; }
    void setFontSize(float size) { m_settings.fontSize = size; }
    TextAnchor alignment() const { return m_settings.alignment; }
    void setAlignment(TextAnchor a) { m_settings.alignment = a; }
    bool wrap() const { return m_settings.wrap; }
    void setWrap(bool v) { m_settings.wrap = v; }
    bool balancedWrap() const { return m_settings.balanced; }
    void setBalancedWrap(bool v) { m_settings.balanced = v; }
    bool richText() const { return m_settings.richText; }
    void setRichText(bool v) { m_settings.richText = v; }
    float lineSpacing() const { return m_settings.lineSpacing; }
    void setLineSpacing(float v) { m_settings.lineSpacing = v; }
    bool bestFit() const { return m_bestFit; }
    void setBestFit(bool v, float minSize = 10.0f) {
        m_bestFit = v;
        m_bestFitMin = minSize;
    }
    void setFont(std::shared_ptr<UiFont> regular, std::shared_ptr<UiFont> bold = nullptr);
    // A rim around every glyph, width in canvas units; none while the width or the alpha is 0.
    Color outlineColor() const { return m_outlineColor; }
    float outlineWidth() const { return m_outlineWidth; }
    void setOutline(Color color, float width) {
        m_outlineColor = color;
        m_outlineWidth = width;
    }

    // The size the text needs on one line per '\n', in canvas units.
    float preferredWidth() const;
    // The height the text needs when wrapped at the rectangle's width.
    float preferredHeight() const;
    // This frame's layout, in the rectangle's space (origin at the rectangle's bottom left).
    // Kept until the text, its settings, its rectangle or the canvas scale change.
    const LaidOutText& layout() const;

    void populate(UiMeshBuilder& builder) override;

  private:
    TextSettings settingsNow(float pixelsPerUnit) const;
    float canvasPixelsPerUnit() const;
    const LaidOutText& layoutAt(float pixelsPerUnit) const;

    // What the cached layout was made from.
    struct LayoutKey {
        std::string text;
        UiFont* regular = nullptr;
        UiFont* bold = nullptr;
        int regularAtlasHeight = 0, boldAtlasHeight = 0;
        float fontSize = 0, lineSpacing = 0, pixelsPerUnit = 0, bestFitMin = 0;
        Color color{0.0f};
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = false, balanced = false, richText = false, bestFit = false;
        Vec2 box{0.0f};
        bool operator==(const LayoutKey&) const = default;
    };

    std::string m_text;
    TextSettings m_settings;
    bool m_bestFit = false;
    float m_bestFitMin = 10.0f;
    Color m_outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float m_outlineWidth = 0.0f;
    mutable LayoutKey m_cachedKey;
    mutable LaidOutText m_cached;
    mutable bool m_hasCache = false;
};

} // namespace engine
