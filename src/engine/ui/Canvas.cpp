#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSpace.h"

namespace engine {

float Canvas::scaleFactor() const {
    if (CanvasScaler* scaler = getComponent<CanvasScaler>())
        return scaler->scaleFactorFor(UiSpace::windowSize());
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
        root.setAnchors(Vec2(0.0f), Vec2(0.0f));
        root.setPivot(Vec2(0.5f));
        root.setSizeDelta(window / s);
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
    layoutTree(transform());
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

template <class Fn> void forLiveGraphics(GameObject& go, Fn fn) {
    for (const auto& c : go.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isLive()) fn(*g);
}

void collectTargets(Transform& t, std::vector<Graphic*>& out) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf()) return;
    for (CanvasGroup* g : go.getComponents<CanvasGroup>())
        if (g->isLive() && !g->blocksRaycasts()) return;
    forLiveGraphics(go, [&](Graphic& g) {
        if (g.raycastTarget()) out.push_back(&g);
    });
    for (Transform* child : t.children())
        collectTargets(*child, out);
}

} // namespace

Graphic* Canvas::raycast(Vec2 window) const {
    std::optional<Ray> ray = windowPointToRay(window);
    if (!ray) return nullptr;
    std::vector<Graphic*> targets;
    collectTargets(transform(), targets);
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        Vec2 local;
        if ((*it)->rectTransform().rayToLocal(*ray, local) && (*it)->hitTest(local)) return *it;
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
            if (auto* g = dynamic_cast<Graphic*>(c.get()))
                graphics.push_back(g);
            else if (auto* group = dynamic_cast<CanvasGroup*>(c.get()))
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
    for (Canvas* c : scene.findObjectsOfType<Canvas>())
        if (c->isLive() && c->isRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        bool aWorld = a->renderMode() == RenderMode::WorldSpace;
        bool bWorld = b->renderMode() == RenderMode::WorldSpace;
        if (aWorld != bWorld) return aWorld; // overlays draw over the 3D view and its canvases
        return a->sortingOrder() < b->sortingOrder();
    });
    return out;
}

} // namespace engine
