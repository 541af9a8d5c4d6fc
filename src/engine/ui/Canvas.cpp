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
    return parts(scene().hierarchyVersion());
}

const Canvas::Parts& Canvas::parts(std::uint64_t hierarchy) const {
    if (m_parts.hierarchy != hierarchy || !m_parts.rect) {
        m_parts.rect = Ref<RectTransform>(RectTransform::of(gameObject())); // may add one
        m_parts.scaler = Ref<CanvasScaler>(getComponent<CanvasScaler>());
        m_parts.root = isRootCanvas();
        m_parts.parentRect = m_parts.rect->parentRect() != nullptr;
        m_parts.hierarchy = hierarchy;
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
    const std::uint64_t hierarchy = gameObject().scene().hierarchyVersion();
    const Parts& own = parts(hierarchy);
    RectTransform& root = *own.rect;
    if (m_mode == RenderMode::ScreenSpaceOverlay && own.root) {
        Vec2 window = UiSpace::windowSize();
        const CanvasScaler* scaler = own.scaler.get();
        float s = scaler ? scaler->scaleFactorFor(window) : m_scaleFactor; // scaleFactor()
        // The pointer asks for a layout at every event and the frame once more: while the window,
        // the scale and the canvas's pose are as the last layout left them and nobody edited the
        // rectangle, every write below would be skipped.
        const bool placed = m_placed.valid && m_placed.scale == s && m_placed.window == window &&
                            m_placed.change == transform().changeCount() && !own.parentRect &&
                            m_edited.rects.empty();
        if (placed && m_laidOut.hierarchy == hierarchy && m_hasLaidOut) return; // nothing to write
        if (!placed) {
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
            m_placed = Placement{true, s, window, transform().changeCount()};
        }
    } else {
        root.applyLayout();
    }
    layoutBelow(own, hierarchy);
}

namespace {

bool activeUpTo(const Transform& from, const Transform& top) {
    for (const Transform* t = &from; t; t = t->parent()) {
        if (t == &top) return true;
        if (!t->gameObject().activeSelf()) return false;
    }
    return false;
}

} // namespace

// Whether a layout of the whole tree reaches the element: it hangs below the canvas on objects
// that are switched on.
bool Canvas::laidOutFromHere(const RectTransform& rect) const {
    return activeUpTo(rect.transform(), transform());
}

void Canvas::layoutBelow(const Parts& own, std::uint64_t hierarchy) {
    auto layoutAll = [this] {
        layoutTree(transform());
        m_laidOut = layoutStamp();
        m_hasLaidOut = true;
    };
    if (!own.root) {
        // A canvas inside another is laid out with the outer one, which hears the edits below
        // both; laid out on its own it goes by every edit anywhere.
        if (!m_hasLaidOut || layoutStamp() != m_laidOut) layoutAll();
        return;
    }
    if (!m_hasLaidOut || m_laidOut.hierarchy != hierarchy) {
        layoutAll();
        m_edited.clear();
        return;
    }
    if (m_edited.rects.empty()) return;
    // An element's place hangs on its own values and its parent's size, so what an edit moves lies
    // in the edited element's subtree.
    for (const Ref<RectTransform>& ref : m_edited.rects) {
        RectTransform* rect = ref.get();
        if (!rect || !laidOutFromHere(*rect)) continue;
        if (&rect->transform() != &transform()) rect->applyLayout();
        layoutTree(rect->transform());
    }
    m_edited.clear();
}

void Canvas::noteEdited(RectTransform& rect) {
    RectTransform::CanvasLink& link = rect.m_link;
    if (link.queuedOn.get() == this && link.queuedGeneration == m_edited.generation) return;
    link.queuedOn = Ref<Canvas>(*this);
    link.queuedGeneration = m_edited.generation;
    m_edited.rects.emplace_back(rect);
}

void Canvas::onEnable() {
    CanvasRegistry* registry = CanvasRegistry::of(scene());
    if (!registry) registry = &scene().addService<CanvasRegistry>();
    registry->add(*this);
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
    if (m_candidates.targetChanges != Graphic::raycastTargetChanges()) return false;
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
        if (auto* g = componentCast<Graphic>(c.get()); g && g->raycastTarget())
            m_candidates.graphics.emplace_back(g);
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
        m_candidates.targetChanges = Graphic::raycastTargetChanges();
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

CanvasRegistry* CanvasRegistry::of(const Scene& scene) {
    return scene.service<CanvasRegistry>();
}

void CanvasRegistry::add(Canvas& canvas) {
    for (const Ref<Canvas>& c : m_canvases)
        if (c.get() == &canvas) return;
    std::erase_if(m_canvases, [](const Ref<Canvas>& c) { return !c; });
    m_canvases.emplace_back(canvas);
    ++m_version;
}

namespace {

// Where an object stands in a walk of the whole hierarchy: its root's place among the scene's
// roots, then its place among its siblings at each level down.
void hierarchyPath(const Transform& t, std::vector<std::size_t>& path) {
    path.clear();
    for (const Transform* node = &t; node; node = node->parent())
        path.push_back(node->siblingIndex());
    std::reverse(path.begin(), path.end());
}

std::size_t componentIndex(const Canvas& canvas) {
    const auto& components = canvas.gameObject().components();
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i].get() == &canvas) return i;
    return components.size();
}

} // namespace

// The root canvases of the scene's active objects, in hierarchy order (the order a walk of the
// whole hierarchy meets them in), from the canvases that have gone live.
void CanvasOrder::findRoots(const Scene& scene) {
    m_roots.clear();
    std::size_t found = 0; // the entries of m_paths in use; the others keep their buffers
    if (const CanvasRegistry* registry = CanvasRegistry::of(scene)) {
        for (const Ref<Canvas>& ref : registry->canvases()) {
            Canvas* c = ref.get();
            if (!c || c->isRetired() || !c->isAttached() || !c->gameObject().activeInHierarchy() ||
                !c->isRootCanvas())
                continue;
            if (m_paths.size() <= found) m_paths.emplace_back();
            auto& [path, canvas] = m_paths[found++];
            hierarchyPath(c->transform(), path);
            path.push_back(componentIndex(*c));
            canvas = c;
        }
    }
    const auto end = m_paths.begin() + static_cast<std::ptrdiff_t>(found);
    std::sort(m_paths.begin(), end);
    for (std::size_t i = 0; i < found; ++i)
        m_roots.push_back(Root{Ref<Canvas>(m_paths[i].second), i, false, 0});
}

// Drawing order: world-space canvases first (overlays draw over the 3D view and its canvases),
// then by sorting order, ties in hierarchy order.
void CanvasOrder::sortRoots() {
    for (Root& r : m_roots)
        if (Canvas* c = r.canvas.get()) {
            r.world = c->renderMode() == Canvas::RenderMode::WorldSpace;
            r.sortingOrder = c->sortingOrder();
        }
    auto before = [](const Root& a, const Root& b) {
        if (a.world != b.world) return a.world;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.hierarchyIndex < b.hierarchyIndex;
    };
    // An insertion sort: a scene holds a handful of canvases, and std::sort may take a buffer.
    for (std::size_t i = 1; i < m_roots.size(); ++i)
        for (std::size_t j = i; j > 0 && before(m_roots[j], m_roots[j - 1]); --j)
            std::swap(m_roots[j], m_roots[j - 1]);
}

const std::vector<Canvas*>& CanvasOrder::of(const Scene& scene) {
    const CanvasRegistry* registry = CanvasRegistry::of(scene);
    const std::uint64_t joined = registry ? registry->version() : 0;
    if (m_scene != &scene || m_hierarchy != scene.hierarchyVersion() || m_registry != joined) {
        // Which canvases are roots depends on the hierarchy alone.
        findRoots(scene);
        sortRoots();
        m_scene = &scene;
        m_hierarchy = scene.hierarchyVersion();
        m_registry = joined;
    }
    m_order.clear();
    bool sorted = true;
    for (const Root& r : m_roots) {
        Canvas* c = r.canvas.get();
        if (!c) continue;
        if ((c->renderMode() == Canvas::RenderMode::WorldSpace) != r.world ||
            c->sortingOrder() != r.sortingOrder)
            sorted = false;
        if (c->isLive()) m_order.push_back(c);
    }
    if (!sorted) {
        sortRoots();
        m_order.clear();
        for (const Root& r : m_roots)
            if (Canvas* c = r.canvas.get(); c && c->isLive()) m_order.push_back(c);
    }
    return m_order;
}

} // namespace engine
