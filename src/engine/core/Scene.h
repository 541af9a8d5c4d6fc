#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/BlockPool.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneService.h"

namespace engine {

// Owns every game object and runs the lifecycle and the frame:
//   1. services' beginFrame, right after the frame's time begins (the queued platform events)
//   2. start() of behaviours enabled since the last frame
//   3. fixed steps for each whole 0.02 s of scaled time: fixedUpdate by priority, services'
//      fixedUpdate, services' physicsStep, coroutines waiting for the fixed step
//   4. update by priority, due delayed calls, coroutines, services' update, lateUpdate,
//      services' lateUpdate
//   5. destroyed objects are freed, services' endOfFrame
class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Deep copy of original's tree under parent; in a running scene the copy wakes at once.
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    // The object reads as null at once, gets onDisable/onDestroy, and is freed at frame end.
    void destroy(GameObject& object);
    void destroy(Component& component);

    // Wakes every active object: awake/onEnable by execution-order priority, ties in hierarchy order.
    void start();
    bool started() const { return m_started; }

    // Runs one frame whose unscaled length is realDelta seconds (Time is advanced here).
    void frame(double realDelta);
    // How many fixed steps the last frame ran.
    int lastFixedSteps() const { return m_lastFixedSteps; }

    const std::vector<Transform*>& roots() const { return m_roots; }
    // Active objects only, like a scene search in the editor.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // The same, kept by the scene until the hierarchy changes: for searches made every frame.
    const std::vector<GameObject*>& activeWithTag(std::string_view tag) const;
    template <class T> T* findObjectOfType(bool includeInactive = false) const {
        const std::vector<void*>& found = typeSearch<T>(includeInactive);
        return found.empty() ? nullptr : static_cast<T*>(found.front());
    }
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        const std::vector<void*>& found = typeSearch<T>(includeInactive);
        std::vector<T*> out;
        out.reserve(found.size());
        for (void* t : found)
            out.push_back(static_cast<T*>(t));
        return out;
    }
    // The same into a buffer the caller keeps, so a search every frame allocates nothing.
    template <class T> void findObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        const std::vector<void*>& found = typeSearch<T>(includeInactive);
        out.clear();
        for (void* t : found)
            out.push_back(static_cast<T*>(t));
    }
    std::size_t objectCount() const { return m_objects.size(); }
    // Changes whenever an object is created, destroyed, renamed, re-parented, re-ordered, switched
    // on or off, or gains or loses a component: what caches of the hierarchy compare with.
    std::uint64_t hierarchyVersion() const { return m_hierarchyVersion; }

    // Services by type: added once, found by any component of the scene.
    template <class S, class... Args> S& addService(Args&&... args) {
        auto service = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *service;
        const std::size_t slot = typeSlot<S>();
        if (m_serviceIndex.size() <= slot) m_serviceIndex.resize(slot + 1, nullptr);
        m_serviceIndex[slot] = service.get();
        m_services.push_back(std::move(service));
        return ref;
    }
    template <class S> S* service() const {
        const std::size_t slot = typeSlot<S>();
        return slot < m_serviceIndex.size() ? static_cast<S*>(m_serviceIndex[slot]) : nullptr;
    }
    template <class S> S& serviceOrAdd() {
        if (S* s = service<S>()) return *s;
        return addService<S>();
    }

    // Tells every live behaviour about an application pause or focus change.
    void notifyApplicationPause(bool paused);
    void notifyApplicationFocus(bool focused);

  private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;

    struct InvokeRecord {
        Ref<Behaviour> owner; // reads null once the owner is destroyed, which ends the call
        std::string name;
        double due;
        double repeatRate; // < 0: once
        std::function<void()> fn;
        bool cancelled = false;
    };
    // Records come from the block pool, as their coroutines' frames do.
    struct CoroutineRecord {
        static void* operator new(std::size_t bytes) { return BlockPool::allocate(bytes); }
        static void operator delete(void* block, std::size_t bytes) noexcept { BlockPool::deallocate(block, bytes); }
        Behaviour* owner;
        Coroutine::Handle handle;
        CoroutineId id;
        std::uint64_t suspendedFrame = 0;
        double wakeTime = 0;
        bool running = false;
        bool stopped = false;
    };

    // Lifecycle.
    static bool runsBefore(const Component* a, const Component* b);
    void attached(Component& component);
    void activationChanged(GameObject& object, bool wasActiveInHierarchy);
    void refresh(Component& component);
    void goLive(Component& component);
    void goDormant(Component& component);
    void forEachInSubtree(GameObject& root, const std::function<void(GameObject&)>& fn);
    void refreshSubtree(GameObject& object, GameObject& root, bool isActive);
    void collectForStart(GameObject& object, std::vector<Component*>& order);
    void runPendingStarts();
    void mergeUpdateList();
    void rebuildHookLists();
    // A behaviour on the update list stopped being live or was destroyed: the next merge drops it.
    void leftUpdateList(Component& component);
    void destroyTree(GameObject& object);
    void destroyComponent(Component& component);
    void freeDestroyed();

    // Scheduling.
    void forEachService(void (SceneService::*hook)());
    void fixedStep();
    void runInvokes();
    void runCoroutines(bool fixedStep);
    void resumeCoroutine(CoroutineRecord& record);
    void scheduleWake(CoroutineRecord& record);
    CoroutineId startCoroutine(Behaviour& owner, Coroutine coroutine);
    void stopCoroutine(Behaviour& owner, CoroutineId id);
    void stopAllCoroutines(Behaviour& owner);
    void addInvoke(Behaviour& owner, const std::string& name, double delay, double repeatRate,
                   std::function<void()> fn);
    void cancelInvokes(Behaviour& owner, const std::string* name);
    bool hasInvoke(const Behaviour& owner, const std::string* name) const;

    // Searches by type walk the whole hierarchy; their answers are kept until the hierarchy,
    // an activation or a component list changes, which bumps the version.
    struct TypeSearch {
        std::uint64_t version = 0;
        std::vector<void*> found;
    };
    void hierarchyChanged() { ++m_hierarchyVersion; }
    // A small number per type, for the tables of searches and services indexed by type.
    static std::size_t nextTypeSlot();
    template <class T> static std::size_t typeSlot() {
        static const std::size_t slot = nextTypeSlot();
        return slot;
    }
    template <class T> const std::vector<void*>& typeSearch(bool includeInactive) const {
        const std::size_t index = typeSlot<std::remove_cv_t<T>>() * 2 + (includeInactive ? 1 : 0);
        if (m_typeSearches.size() <= index) m_typeSearches.resize(index + 1);
        TypeSearch& search = m_typeSearches[index];
        if (search.version != m_hierarchyVersion) {
            search.found.clear(); // keeps its buffer, so a search answered again allocates nothing
            for (Transform* r : m_roots)
                r->gameObject().template collectInChildrenAs<T>(search.found, includeInactive);
            search.version = m_hierarchyVersion;
        }
        return search.found;
    }

    std::uint64_t m_hierarchyVersion = 1;
    mutable std::vector<TypeSearch> m_typeSearches; // by type slot, then inactive ones included
    // Searches by name, answered again only after the hierarchy changed: game code asks for the
    // same few names every frame, and each answer walks the whole scene.
    struct NameSearch {
        std::uint64_t version = 0;
        GameObject* found = nullptr;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    mutable std::unordered_map<std::string, NameSearch, NameHash, std::equal_to<>> m_nameSearches;
    struct TagSearch {
        std::uint64_t version = 0;
        std::vector<GameObject*> found;
    };
    mutable std::unordered_map<std::string, TagSearch, NameHash, std::equal_to<>> m_tagSearches;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Transform*> m_roots;
    std::vector<Behaviour*> m_updateList;    // started live behaviours by (priority, creation)
    std::vector<Behaviour*> m_pendingUpdate; // to merge into m_updateList
    std::vector<Behaviour*> m_mergeBuffer;   // the merge's output, swapped with m_updateList
    // The members of m_updateList, in its order, whose class overrides each per-frame hook.
    std::vector<Behaviour*> m_fixedUpdateList;
    std::vector<Behaviour*> m_frameUpdateList;
    std::vector<Behaviour*> m_lateUpdateList;
    bool m_updateListStale = false;     // a member stopped being live
    bool m_destroyedBehaviours = false; // some behaviour was destroyed this frame
    std::vector<Behaviour*> m_pendingStart;
    std::vector<Behaviour*> m_startBatch;     // runPendingStarts' batch, its buffer kept
    std::vector<GameObject*> m_ownersToSweep; // objects holding destroyed components
    bool m_hasDestroyedObjects = false;
    std::vector<InvokeRecord> m_invokes;
    std::vector<std::unique_ptr<CoroutineRecord>> m_coroutines;
    std::uint64_t m_nextCoroutineId = 0;
    std::vector<std::unique_ptr<SceneService>> m_services;
    std::vector<SceneService*> m_serviceIndex; // by type slot
    double m_fixedAccumulator = 0;
    int m_lastFixedSteps = 0;
    bool m_started = false;
    bool m_tearingDown = false;
};

// Free forms that read like the engine's scripting API.
inline void destroy(GameObject& object) {
    object.scene().destroy(object);
}
inline void destroy(Component& component) {
    component.scene().destroy(component);
}

} // namespace engine
