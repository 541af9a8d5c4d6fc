/*
 * Turns a label's text into world-space quads, rebuilt on every collect() call and queued as one
 * dynamic draw with its font atlas's shared material. Glyphs are laid out in font units, scaled so
 * that one line is size units high, shifted by the anchor, then moved to world space by the
 * transform or a camera-facing matrix. extent() and collect() split and measure lines the same
 * way, so the anchor offsets match the drawn text.
 */
#include "engine/render/TextLabel3D.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/RenderQueue.h"

namespace engine {

namespace {

std::vector<std::string> splitLines(const std::string& text) {
    // Starts with one empty line, so empty text still counts as a line and "a\n" gives two.
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

// One material per font atlas, shared by every label using it; keyed by the atlas's unique id, so a
// font freed and another made at the same address cannot pick up the old one's glyphs.
const Material& atlasMaterial(const Font& font) {
    static std::unordered_map<std::uint64_t, std::shared_ptr<Material>> materials;
    // A new id inserts a null pointer, which the block below fills once.
    auto& m = materials[font.atlas()->id()];
    if (!m) {
        m = std::make_shared<Material>();
        m->name = "Text";
        m->texture = font.atlas();
        m->transparent = true;
        m->lit = false;
    }
    return *m;
}

} // namespace

const Font* TextLabel3D::activeFont() const {
    return font ? font.get() : Font::defaultFont().get();
}

Vec2 TextLabel3D::extent() const {
    const Font* f = activeFont();
    if (!f) return Vec2(0.0f);
    float widest = 0.0f;
    auto lines = splitLines(text);
    for (const std::string& line : lines) {
        float w = 0.0f;
        for (char c : line)
            w += f->advance(c);
        widest = std::max(widest, w);
    }
    float scale = size / f->lineHeight();
    return Vec2(widest * scale, lines.size() * size);
}

void TextLabel3D::collect(RenderQueue& queue) const {
    const Font* f = activeFont();
    if (!f || text.empty()) return;
    float scale = size / f->lineHeight();
    auto lines = splitLines(text);
    Vec2 box = extent();
    int column = static_cast<int>(textAnchor) % 3, row = static_cast<int>(textAnchor) / 3;
    // With size 2 and two lines, box.y is 4: a middle row gives top 2, so the lines span 2 to 0
    // and 0 to -2.
    float top = row == 0 ? 0.0f : row == 1 ? box.y * 0.5f : box.y; // offset of the top edge above the origin

    Mat4 toWorld = transform().drawnMatrix();
    if (faceCamera) {
        const CameraView& v = queue.view();
        Vec3 s = transform().lossyScale();
        // The camera's axes replace the label's rotation, while its scale and drawn position are
        // kept.
        toWorld = Mat4(Vec4(v.right * s.x, 0), Vec4(v.up * s.y, 0), Vec4(v.forward * s.z, 0),
                       Vec4(transform().drawnPosition(), 1));
    }
    std::vector<DynamicVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        float width = 0.0f;
        for (char c : lines[li])
            width += f->advance(c);
        width *= scale;
        // Each line is aligned by its own width, not the widest line's.
        float left = column == 0 ? 0.0f : column == 1 ? -width * 0.5f : -width;
        float baseline = top - static_cast<float>(li) * size - f->ascent() * scale;
        Vec2 pen(0.0f);
        for (char c : lines[li]) {
            Font::Quad q;
            if (!f->glyph(c, pen, q) || q.min.x == q.max.x || q.min.y == q.max.y)
                continue; // spaces draw nothing
            // Baked y grows downwards; local y grows upwards.
            auto corner = [&](float x, float y, float u, float vv) {
                Vec3 local(left + x * scale, baseline - y * scale, 0.0f);
                vertices.push_back({Vec3(toWorld * Vec4(local, 1.0f)), Vec2(u, vv), colour});
            };
            // Taken before the four corners are added, so the indices point at this glyph's own
            // vertices: the second quad has base 4 and uses 4, 5, 6 and 4, 6, 7.
            auto base = static_cast<std::uint32_t>(vertices.size());
            corner(q.min.x, q.max.y, q.uvMin.x, q.uvMax.y);
            corner(q.min.x, q.min.y, q.uvMin.x, q.uvMin.y);
            corner(q.max.x, q.min.y, q.uvMax.x, q.uvMin.y);
            corner(q.max.x, q.max.y, q.uvMax.x, q.uvMax.y);
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    queue.addDynamic(atlasMaterial(*f), vertices, indices);
}

} // namespace engine
