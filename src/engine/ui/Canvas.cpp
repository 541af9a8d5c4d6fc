#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSpace.h"

namespace engine {

const Canvas::Parts& Canvas::parts() const {
    if (m_parts.hierarchy != scene().hierarchyVersion() || !m_parts.rect) {
        m_parts.rect = Ref<RectTransform>(RectTransform::of(gameObject())); // may add one
        m_parts.scaler = Ref<CanvasScaler>(getComponent<CanvasScaler>());
        m_parts.hierarchy = scene().hierarchyVersion();
    }
    return m_parts;
}

RectTransform& Canvas::rectTransform() const {
    return *parts().rect;
}

float Canvas::scaleFactor() const {
    if (!isAttached()) return m_scaleFactor;
    if (CanvasScaler* scaler = parts().scaler.get()) return scaler->scaleFactorFor(UiSpace::windowSize());
    return m_scaleFactor;
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return false;
    return true;
}

namespace {

void layoutTree(Transform& t) {
    for (Transform* child : t.children()) {
        GameObject& go = child->gameObject();
        if (!go.activeSelf()) continue;
        if (RectTransform* rt = go.getComponent<RectTransform>()) rt->applyLayout();
        layoutTree(*child);
    }
}

} // namespace

void Canvas::updateLayout() {
    RectTransform& root = rectTransform();
    if (m_mode == RenderMode::ScreenSpaceOverlay && isRootCanvas()) {
        float s = scaleFactor();
        Vec2 window = UiSpace::windowSize();
        // Set only when they differ: each setter lays the rectangle out again.
        if (root.anchorMin() != Vec2(0.0f) || root.anchorMax() != Vec2(0.0f))
            root.setAnchors(Vec2(0.0f), Vec2(0.0f));
        if (root.pivot() != Vec2(0.5f)) root.setPivot(Vec2(0.5f));
        if (root.sizeDelta() != window / s) root.setSizeDelta(window / s);
        // World units on an overlay are screen pixels, wherever the canvas hangs in the hierarchy.
        Vec3 parentScale = transform().parent() ? transform().parent()->lossyScale() : Vec3(1.0f);
        Vec3 scale(s / parentScale.x, s / parentScale.y, 1.0f / parentScale.z);
        Vec3 centre(window * 0.5f, 0.0f);
        // Only real changes, so the tree's cached matrices survive a still frame.
        if (transform().rotation() != Quat(1.0f, 0.0f, 0.0f, 0.0f))
            transform().setRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (transform().localScale() != scale) transform().setLocalScale(scale);
        if (transform().position() != centre) transform().setPosition(centre);
        root.applyLayout();
    } else {
        root.applyLayout();
    }
    // The pointer asks for a layout at every event and the frame once more: most find nothing
    // changed since the last.
    if (m_hasLaidOut && layoutStamp() == m_laidOut) return;
    layoutTree(transform());
    m_laidOut = layoutStamp(); // after its own writes, so the next still frame matches
    m_hasLaidOut = true;
}

Canvas::LayoutStamp Canvas::layoutStamp() const {
    return LayoutStamp{scene().hierarchyVersion(), RectTransform::edits()};
}

void Canvas::setCamera(Camera& camera) {
    Ref<Camera> ref(camera);
    m_camera = CameraLink{
        [ref](Vec2 window) -> std::optional<Ray> {
            if (!ref) return std::nullopt;
            return ref->screenPointToRay(window);
        },
        [ref](const Vec3& world) { return ref ? Vec2(ref->worldToScreenPoint(world)) : Vec2(0.0f); }};
}

std::optional<Ray> Canvas::windowPointToRay(Vec2 window) const {
    if (m_mode == RenderMode::WorldSpace) {
        if (!m_camera) return std::nullopt;
        return m_camera.windowPointToRay(window);
    }
    return Ray{Vec3(UiSpace::windowToOverlay(window), -1.0f), Vec3(0.0f, 0.0f, 1.0f)};
}

Vec2 Canvas::worldToWindowPoint(const Vec3& world) const {
    if (m_mode == RenderMode::WorldSpace) return m_camera ? m_camera.worldToWindowPoint(world) : Vec2(world);
    return UiSpace::overlayToWindow(Vec2(world));
}

Mat4 Canvas::outputMatrix(const Transform& t) const {
    if (m_mode == RenderMode::WorldSpace) return t.localToWorldMatrix();
    // Overlay pixels (y up) to window pixels (y down).
    Mat4 flip(1.0f);
    flip[1][1] = -1.0f;
    flip[3][1] = UiSpace::windowSize().y;
    return flip * t.localToWorldMatrix();
}

namespace {

bool hidesSubtree(const CanvasGroup& group) {
    return group.isLive() && !group.blocksRaycasts();
}

} // namespace

bool Canvas::candidatesCurrent() const {
    if (m_candidates.hierarchy != scene().hierarchyVersion()) return false;
    for (const auto& [group, hid] : m_candidates.groups)
        if (!group || hidesSubtree(*group) != hid) return false;
    return true;
}

void Canvas::collectCandidates(Transform& t) const {
    GameObject& go = t.gameObject();
    if (!go.activeSelf()) return;
    bool hidden = false;
    for (const auto& c : go.components())
        if (auto* g = componentCast<CanvasGroup>(c.get())) {
            m_candidates.groups.emplace_back(Ref<CanvasGroup>(g), hidesSubtree(*g));
            hidden = hidden || m_candidates.groups.back().second;
        }
    if (hidden) return;
    for (const auto& c : go.components())
        if (auto* g = componentCast<Graphic>(c.get())) m_candidates.graphics.emplace_back(g);
    for (Transform* child : t.children())
        collectCandidates(*child);
}

Graphic* Canvas::raycast(Vec2 window) const {
    std::optional<Ray> ray = windowPointToRay(window);
    if (!ray) return nullptr;
    // Pointer events ask this every frame; the tree is walked again only after it changed.
    if (!candidatesCurrent()) {
        m_candidates.groups.clear();
        m_candidates.graphics.clear();
        collectCandidates(transform());
        m_candidates.hierarchy = scene().hierarchyVersion();
    }
    for (auto it = m_candidates.graphics.rbegin(); it != m_candidates.graphics.rend(); ++it) {
        Graphic* g = it->get();
        if (!g || !g->isLive() || !g->raycastTarget()) continue;
        Vec2 local;
        if (g->rectTransform().rayToLocal(*ray, local) && g->hitTest(local)) return g;
    }
    return nullptr;
}

void Canvas::buildDrawList(UiDrawList& out) const {
    out.clear();
    out.space = m_mode == RenderMode::WorldSpace ? UiDrawList::Space::World : UiDrawList::Space::Window;
    out.sortingOrder = m_sortingOrder;
    out.layer = gameObject().layer();
    UiMeshBuilder builder(out, m_mode == RenderMode::ScreenSpaceOverlay ? scaleFactor() : 1.0f);
    std::vector<Graphic*> graphics;
    auto visit = [&](auto& self, Transform& t, float alpha) -> void {
        GameObject& go = t.gameObject();
        if (!go.activeSelf()) return;
        graphics.clear();
        for (const auto& c : go.components()) {
            if (!c->isLive()) continue;
            if (auto* g = componentCast<Graphic>(c.get()))
                graphics.push_back(g);
            else if (auto* group = componentCast<CanvasGroup>(c.get()))
                alpha *= group->alpha();
        }
        if (alpha <= 0.0f) return; // nothing below a fully transparent group shows
        if (!graphics.empty()) {
            builder.begin(outputMatrix(t), alpha);
            for (Graphic* g : graphics) {
                builder.setDesaturation(g->desaturation());
                g->populate(builder);
            }
        }
        for (Transform* child : t.children())
            self(self, *child, alpha);
    };
    visit(visit, transform(), 1.0f);
    out.rescaleGrownTextures();
}

std::vector<Canvas*> Canvas::inDrawOrder(const Scene& scene) {
    std::vector<Canvas*> out;
    inDrawOrder(scene, out);
    return out;
}

namespace {

// Drawing order of canvases given in hierarchy order.
void sortForDrawing(std::vector<Canvas*>& canvases) {
    auto before = [](const Canvas* a, const Canvas* b) {
        bool aWorld = a->renderMode() == Canvas::RenderMode::WorldSpace;
        bool bWorld = b->renderMode() == Canvas::RenderMode::WorldSpace;
        if (aWorld != bWorld) return aWorld; // overlays draw over the 3D view and its canvases
        return a->sortingOrder() < b->sortingOrder();
    };
    // A stable insertion sort: a scene holds a handful of canvases, and std::stable_sort would take
    // a buffer from the heap every frame.
    for (std::size_t i = 1; i < canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && before(canvases[j], canvases[j - 1]); --j)
            std::swap(canvases[j], canvases[j - 1]);
}

} // namespace

void Canvas::inDrawOrder(const Scene& scene, std::vector<Canvas*>& out) {
    scene.findObjectsOfType(out);
    std::erase_if(out, [](const Canvas* c) { return !c->isLive() || !c->isRootCanvas(); });
    sortForDrawing(out);
}

const std::vector<Canvas*>& CanvasOrder::of(const Scene& scene) {
    if (m_scene != &scene || m_hierarchy != scene.hierarchyVersion()) {
        // Which canvases are roots depends on the hierarchy alone.
        m_roots.clear();
        scene.findObjectsOfType(m_order);
        for (Canvas* c : m_order)
            if (c->isRootCanvas()) m_roots.emplace_back(c);
        m_scene = &scene;
        m_hierarchy = scene.hierarchyVersion();
    }
    m_order.clear();
    for (const Ref<Canvas>& c : m_roots)
        if (c && c->isLive()) m_order.push_back(c.get());
    sortForDrawing(m_order);
    return m_order;
}

} // namespace engine
