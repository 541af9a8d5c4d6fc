#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Camera;
class CanvasGroup;
class CanvasScaler;
class Graphic;
class Scene;

// The root of a UI tree.
//
// A screen overlay canvas covers the window: its rectangle is the window size divided by the
// scale factor (from a CanvasScaler on the same object, else setScaleFactor), and it places
// itself so that world space on it is overlay pixels (origin at the bottom left, y up, see UiSpace).
// A world-space canvas is placed in the 3D scene like any object and is drawn by a camera; it
// learns where the pointer is through the camera link the camera's owner gives it.
//
// Canvases draw in ascending sortingOrder (ties in hierarchy order); the pointer meets them in
// the opposite order, overlays before world-space canvases. A canvas below another canvas is
// part of the outer one.
class Canvas : public Cloneable<Canvas, Behaviour> {
  public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    // How a world-space canvas meets its camera: a ray through a window pixel (none while the
    // camera is gone), and the window pixel of a world point.
    struct CameraLink {
        std::function<std::optional<Ray>(Vec2 window)> windowPointToRay;
        std::function<Vec2(const Vec3& world)> worldToWindowPoint;
        explicit operator bool() const { return windowPointToRay && worldToWindowPoint; }
    };

    RenderMode renderMode() const { return m_mode; }
    void setRenderMode(RenderMode mode) { m_mode = mode; }
    int sortingOrder() const { return m_sortingOrder; }
    void setSortingOrder(int order) { m_sortingOrder = order; }
    const CameraLink& camera() const { return m_camera; }
    void setCamera(CameraLink link) { m_camera = std::move(link); }
    // Links the canvas to a camera of the render layer (held by a Ref: a destroyed camera
    // leaves the canvas unreachable by the pointer).
    void setCamera(Camera& camera);

    // Window pixels per canvas unit (overlay); 1 for a world-space canvas without a scaler.
    float scaleFactor() const;
    // Used when no CanvasScaler sits on the canvas.
    void setScaleFactor(float factor) { m_scaleFactor = factor; }

    RectTransform& rectTransform() const;
    // False for a canvas nested inside another.
    bool isRootCanvas() const;

    // Lays out the tree: the overlay's own rectangle from the window, then every active
    // RectTransform below it, parents before children. A root canvas keeps what it laid out:
    // after an edit below it, only the edited elements' subtrees are laid out again; after a
    // change of the hierarchy, all of it.
    void updateLayout();
    // The pointer's ray; none for a world-space canvas without a camera link.
    std::optional<Ray> windowPointToRay(Vec2 window) const;
    Vec2 worldToWindowPoint(const Vec3& world) const;

    // The topmost live graphic under the pointer that takes raycasts, or null. Later siblings
    // are on top of earlier ones and children on top of their parent; an opacity group with
    // blocksRaycasts off hides its subtree.
    Graphic* raycast(Vec2 window) const;
    // This frame's triangles, in drawing order.
    void buildDrawList(UiDrawList& out) const;

    // The live root canvases of a scene in drawing order.
    static std::vector<Canvas*> inDrawOrder(const Scene& scene);
    // The same into a buffer the caller keeps between frames.
    static void inDrawOrder(const Scene& scene, std::vector<Canvas*>& out);

  protected:
    void onEnable() override;

  private:
    friend class RectTransform;
    // An element below this canvas was edited: it and its subtree are laid out at the next layout.
    void noteEdited(RectTransform& rect);

    // What the pointer can meet below the canvas, looked for again only after the hierarchy
    // changed, an opacity group started or stopped hiding its subtree or a graphic's
    // raycastTarget was switched: the groups passed on the way (with whether they hid it) and
    // every graphic that takes raycasts on the active objects they leave open, in hierarchy order.
    // Whether a graphic is live is read at each raycast. A copy starts empty.
    struct RaycastCandidates {
        RaycastCandidates() = default;
        RaycastCandidates(const RaycastCandidates&) {}
        RaycastCandidates& operator=(const RaycastCandidates&) { return *this; }
        std::uint64_t hierarchy = 0;
        std::uint64_t targetChanges = 0;
        std::vector<std::pair<Ref<CanvasGroup>, bool>> groups;
        std::vector<Ref<Graphic>> graphics;
    };
    bool candidatesCurrent() const;

    // The canvas's own rectangle and scaler, asked for at every layout and raycast, found again
    // only after the hierarchy changed. A copy looks again.
    struct Parts {
        Parts() = default;
        Parts(const Parts&) {}
        Parts& operator=(const Parts&) { return *this; }
        std::uint64_t hierarchy = 0;
        Ref<RectTransform> rect;
        Ref<CanvasScaler> scaler;
        bool root = true;        // no canvas above
        bool parentRect = false; // the canvas's own rectangle hangs on a parent's
    };
    const Parts& parts() const;
    const Parts& parts(std::uint64_t hierarchy) const;
    void collectCandidates(Transform& t) const;

    // What the tree's layout depends on; while it reads the same, laying the tree out again would
    // write nothing.
    struct LayoutStamp {
        std::uint64_t hierarchy = 0;
        std::uint64_t edits = 0;
        bool operator==(const LayoutStamp&) const = default;
    };
    LayoutStamp layoutStamp() const;
    void layoutBelow(const Parts& parts, std::uint64_t hierarchy);
    bool laidOutFromHere(const RectTransform& rect) const;
    Mat4 outputMatrix(const Transform& t) const;

    // How the last layout left an overlay's own rectangle and pose. A copy is placed anew.
    struct Placement {
        Placement() = default;
        Placement(bool v, float s, Vec2 w, std::uint64_t c) : valid(v), scale(s), window(w), change(c) {}
        Placement(const Placement&) {}
        Placement& operator=(const Placement& other) {
            valid = other.valid;
            scale = other.scale;
            window = other.window;
            change = other.change;
            return *this;
        }
        bool valid = false;
        float scale = 0.0f;
        Vec2 window{0.0f};
        std::uint64_t change = 0; // the transform's change count
    };

    // The elements edited since the last layout, each once (an element knows the generation of
    // the list it joined). A copy starts empty.
    struct EditedList {
        EditedList() = default;
        EditedList(const EditedList&) {}
        EditedList& operator=(const EditedList&) { return *this; }
        std::vector<Ref<RectTransform>> rects;
        std::uint64_t generation = 1;
        void clear() {
            rects.clear();
            ++generation;
        }
    };

    RenderMode m_mode = RenderMode::ScreenSpaceOverlay;
    int m_sortingOrder = 0;
    float m_scaleFactor = 1.0f;
    CameraLink m_camera;
    LayoutStamp m_laidOut; // at the end of the last layout of the tree
    bool m_hasLaidOut = false;
    Placement m_placed;
    EditedList m_edited;
    mutable RaycastCandidates m_candidates;
    mutable Parts m_parts;
};

// Every canvas of a scene that has gone live, so that the canvases can be found without a walk
// over the whole hierarchy. Added to the scene by its first canvas that goes live.
class CanvasRegistry : public SceneService {
  public:
    static CanvasRegistry* of(const Scene& scene);
    void add(Canvas& canvas);
    const std::vector<Ref<Canvas>>& canvases() const { return m_canvases; }
    // Changes whenever a canvas joins.
    std::uint64_t version() const { return m_version; }

  private:
    std::vector<Ref<Canvas>> m_canvases;
    std::uint64_t m_version = 0;
};

// The live root canvases of one scene in drawing order, for code that asks every frame: the
// root canvases are looked for again only after the hierarchy changed; whether each is live, its
// render mode and its sorting order are read at every call.
class CanvasOrder {
  public:
    // Valid until the next call.
    const std::vector<Canvas*>& of(const Scene& scene);

  private:
    void findRoots(const Scene& scene);
    void sortRoots();

    struct Root {
        Ref<Canvas> canvas;
        std::size_t hierarchyIndex = 0;
        bool world = false;
        int sortingOrder = 0;
    };
    const Scene* m_scene = nullptr;
    std::uint64_t m_hierarchy = 0;
    std::uint64_t m_registry = 0;
    std::vector<Root> m_roots; // in drawing order, as their modes and orders last read
    std::vector<Canvas*> m_order;
    std::vector<std::pair<std::vector<std::size_t>, Canvas*>> m_paths; // findRoots' buffer
};

} // namespace engine
