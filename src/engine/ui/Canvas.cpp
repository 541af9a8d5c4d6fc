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

template <class Fn> void forLiveGraphics(GameObject& go, Fn fn) {
    for (const auto& c : go.components())
        if (auto* g = componentCast<Graphic>(c.get()); g && g->isLive()) fn(*g);
}

void collectTargets(Transform& t, std::vector<Graphic*>& out) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf()) return;
    for (const auto& c : go.components()) // in place: a list of the groups would be allocated
        if (auto* g = componentCast<CanvasGroup>(c.get()); g && g->isLive() && !g->blocksRaycasts()) return;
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
    // Pointer events ask this every frame; the buffer is kept so they allocate nothing.
    static thread_local std::vector<Graphic*> targets;
    targets.clear();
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

void Canvas::inDrawOrder(const Scene& scene, std::vector<Canvas*>& out) {
    scene.findObjectsOfType(out);
    std::erase_if(out, [](const Canvas* c) { return !c->isLive() || !c->isRootCanvas(); });
    auto before = [](const Canvas* a, const Canvas* b) {
        bool aWorld = a->renderMode() == RenderMode::WorldSpace;
        bool bWorld = b->renderMode() == RenderMode::WorldSpace;
        if (aWorld != bWorld) return aWorld; // overlays draw over the 3D view and its canvases
        return a->sortingOrder() < b->sortingOrder();
    };
    // A stable insertion sort: a scene holds a handful of canvases, and std::stable_sort would take
    // a buffer from the heap every frame.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && before(out[j], out[j - 1]); --j)
            std::swap(out[j], out[j - 1]);
}

} // namespace engine
