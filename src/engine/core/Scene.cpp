/*
 * Owns the game objects and drives their components through waking, starting, updating and
 * destruction. A new or changed component passes through refresh, which wakes it and makes it live
 * or dormant; live behaviours queue in m_pendingStart, then in m_pendingUpdate, and
 * mergeUpdateList sorts them into the lists that frame and fixedStep walk. Destroyed objects are
 * flagged at once but freed by freeDestroyed near the end of frame, so raw pointers used during a
 * frame stay valid. Delayed calls and coroutines run from the same frame loop.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <atomic>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

std::uint64_t nextComponentSequence() {
    static std::uint64_t sequence = 0;
    return ++sequence;
}

} // namespace

Scene::Scene() = default;

std::size_t Scene::nextTypeSlot() {
    static std::atomic<std::size_t> next{0};
    // Returns the count before the increment, so slots start at 0 and no two callers share one,
    // even on different threads.
    return next.fetch_add(1);
}

bool Scene::runsBefore(const Component* a, const Component* b) {
    // Lower priority runs first and a tie goes to the component attached earlier: priority 0,
    // sequence 9 comes before priority 5, sequence 2. Sequences do not repeat, so std::sort has
    // just one possible result.
    return a->m_priority != b->m_priority ? a->m_priority < b->m_priority : a->m_sequence < b->m_sequence;
}

Scene::~Scene() {
    m_tearingDown = true;
    // Relies on destroy taking the root out of m_roots, and reads the back afresh each time
    // because callbacks may add or remove roots.
    while (!m_roots.empty())
        destroy(m_roots.back()->gameObject());
    // A coroutine handle does not free its frame by itself, so the frames still suspended are
    // destroyed by hand.
    for (auto& record : m_coroutines)
        if (record->handle) record->handle.destroy();
    m_coroutines.clear();
    m_invokes.clear();
    m_updateList.clear();
    m_fixedUpdateList.clear();
    m_frameUpdateList.clear();
    m_lateUpdateList.clear();
    m_pendingStart.clear();
    m_pendingUpdate.clear();
    m_mergeBuffer.clear();
    m_ownersToSweep.clear();
    m_objects.clear();
}

// ---- objects ---------------------------------------------------------------------------------

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    hierarchyChanged();
    m_objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    // Stays valid while m_objects grows, because the vector holds pointers and not the objects
    // themselves.
    GameObject& object = *m_objects.back();
    if (parent) {
        object.m_transform.m_parent = &parent->m_transform;
        parent->m_transform.m_children.push_back(&object.m_transform);
    } else {
        m_roots.push_back(&object.m_transform);
    }
    return object;
}

GameObject& Scene::instantiate(const GameObject& original, GameObject* parent) {
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> copies;
    // Built inactive so nothing wakes before the whole tree and its references are in place.
    std::function<GameObject&(const GameObject&, GameObject*, bool)> copyTree =
        [&](const GameObject& from, GameObject* into, bool isRoot) -> GameObject& {
        GameObject& to = createObject(from.name(), into);
        // Children keep their own switch. The inactive root is enough to hold the whole copy
        // asleep, so attach cannot trigger awake even in a started scene.
        to.m_activeSelf = isRoot ? false : from.m_activeSelf;
        to.m_tag = from.m_tag;
        to.m_layer = from.m_layer;
        to.m_transform.m_localPosition = from.m_transform.m_localPosition;
        to.m_transform.m_localRotation = from.m_transform.m_localRotation;
        to.m_transform.m_localScale = from.m_transform.m_localScale;
        to.m_transform.markDirty();
        map.add(from, to);
        for (const auto& component : from.m_components) {
            if (component->m_destroyed) continue;
            std::unique_ptr<Component> copy = component->clone();
            // A component whose clone is null is left out of the copy and of the map.
            if (!copy) continue;
            map.add(*component, *copy);
            copies.emplace_back(component.get(), copy.get());
            to.attach(std::move(copy));
        }
        for (Transform* child : from.m_transform.children())
            copyTree(child->gameObject(), &to, false);
        return to;
    };
    GameObject& root = copyTree(original, parent, true);
    // Waits until the whole tree is copied, so a reference to an object copied late already has
    // its counterpart in the map.
    for (auto& [from, to] : copies)
        to->remapReferences(map);
    root.setActive(original.m_activeSelf);
    return root;
}

// The callbacks run while the hierarchy is intact, so a child still reads its world pose and
// finds its parents' components; the tree leaves its parent afterwards.
void Scene::destroy(GameObject& object) {
    if (object.m_destroyed) return;
    destroyTree(object);
    object.m_transform.detachFromParent();
}

void Scene::destroyTree(GameObject& object) {
    hierarchyChanged();
    // Both flags are set before any callback, so a nested destroy of this object returns at once
    // and Refs to it already read null.
    object.m_destroyed = true;
    object.markDestroyed();
    m_hasDestroyedObjects = true;
    // By index, since a callback may attach a component and so move the vector's buffer.
    for (std::size_t i = 0; i < object.m_components.size(); ++i)
        destroyComponent(*object.m_components[i]);
    // Children may be re-parented by callbacks; walk a copy.
    std::vector<Transform*> children = object.m_transform.children();
    for (Transform* child : children)
        if (!child->gameObject().m_destroyed) destroyTree(child->gameObject());
    // After the children's callbacks, which may still look up this object's components.
    for (auto& component : object.m_components)
        component->m_retired = true;
    hierarchyChanged();
}

void Scene::destroy(Component& component) {
    if (component.m_destroyed) return;
    destroyComponent(component);
    component.m_retired = true;
    hierarchyChanged();
    // Removed from its object at frame end, so loops over the object's components stay valid.
    m_ownersToSweep.push_back(&component.gameObject());
}

void Scene::destroyComponent(Component& c) {
    if (c.m_destroyed) return;
    // Set first, so a callback that destroys the same component again returns at the top.
    // onDisable runs only for a live component, and onDestroy only for one whose awake was called.
    c.m_destroyed = true;
    c.markDestroyed();
    leftUpdateList(c);
    if (c.m_live) {
        c.m_live = false;
        c.onDisable();
    }
    if (Behaviour* b = c.asBehaviour()) {
        m_destroyedBehaviours = true;
        stopAllCoroutines(*b);
        cancelInvokes(*b, nullptr);
    }
    if (c.m_awoken) c.onDestroy();
}

void Scene::freeDestroyed() {
    // Pointers leave the behaviour lists before the components behind them are freed below. The
    // hook lists are drawn from m_updateList, so they need rebuilding only when that one shrinks.
    if (m_destroyedBehaviours) {
        m_destroyedBehaviours = false;
        auto dead = [](Behaviour* b) { return b->m_destroyed; };
        if (std::erase_if(m_updateList, dead) > 0) rebuildHookLists();
        std::erase_if(m_pendingStart, dead);
        std::erase_if(m_pendingUpdate, dead);
    }
    if (!m_ownersToSweep.empty() || m_hasDestroyedObjects) hierarchyChanged();
    // Must come before m_objects is swept, because an owner may itself have been destroyed this
    // frame. An owner listed twice does no harm: the second pass finds nothing to erase.
    for (GameObject* owner : m_ownersToSweep)
        std::erase_if(owner->m_components, [](const auto& c) { return c->m_destroyed; });
    m_ownersToSweep.clear();
    if (m_hasDestroyedObjects) {
        m_hasDestroyedObjects = false;
        std::erase_if(m_objects, [](const auto& o) { return o->m_destroyed; });
    }
}

// ---- lifecycle -------------------------------------------------------------------------------

void Scene::attached(Component& c) {
    hierarchyChanged();
    c.m_sequence = nextComponentSequence();
    c.m_priority = ExecutionOrder::of(c);
    // Before start() a component only receives its place in the order; afterwards its awake may
    // run inside the attach call.
    if (m_started) refresh(c);
}

void Scene::start() {
    if (m_started) return;
    m_started = true;
    // The order is complete before the first awake runs. Components created by an awake are not in
    // it, but m_started is already set, so attached refreshes them directly.
    std::vector<Component*> order;
    for (Transform* root : std::vector<Transform*>(m_roots))
        collectForStart(root->gameObject(), order);
    // Components were collected parents first, and the stable sort keeps that order among equal
    // priorities.
    std::stable_sort(order.begin(), order.end(),
                     [](const Component* a, const Component* b) { return a->m_priority < b->m_priority; });
    for (Component* c : order)
        refresh(*c);
}

void Scene::collectForStart(GameObject& o, std::vector<Component*>& order) {
    // A switched-off object hides its whole subtree here; activationChanged wakes it once it is
    // switched on.
    if (!o.m_activeSelf) return;
    for (auto& c : o.m_components)
        order.push_back(c.get());
    for (Transform* child : o.m_transform.children())
        collectForStart(child->gameObject(), order);
}

void Scene::refresh(Component& c) {
    if (!m_started || c.m_destroyed) return;
    // awake runs once, the first time the object is active, even when the component itself is
    // disabled. It may destroy or switch off its own component, so shouldLive is worked out only
    // after it returns.
    if (!c.m_awoken && c.gameObject().activeInHierarchy()) {
        c.m_awoken = true;
        c.awake();
    }
    bool shouldLive = !c.m_destroyed && c.m_awoken && c.gameObject().activeInHierarchy() && c.isEnabled();
    if (shouldLive && !c.m_live)
        goLive(c);
    else if (!shouldLive && c.m_live)
        goDormant(c);
}

void Scene::goLive(Component& c) {
    c.m_live = true;
    c.onEnable();
    Behaviour* b = c.asBehaviour();
    // onEnable may have switched the behaviour off again, and then nothing is queued. One that is
    // re-enabled before the next merge still has m_inUpdateList set and simply keeps its place.
    if (!b || !b->m_live) return;
    if (!b->m_started) {
        if (!b->m_startQueued) {
            b->m_startQueued = true;
            m_pendingStart.push_back(b);
        }
    } else if (!b->m_inUpdateList) {
        b->m_inUpdateList = true;
        m_pendingUpdate.push_back(b);
    }
}

void Scene::goDormant(Component& c) {
    c.m_live = false;
    leftUpdateList(c);
    c.onDisable();
}

void Scene::leftUpdateList(Component& c) {
    // Only marks the list, since erasing here would shift entries under a loop that may be walking
    // it. mergeUpdateList does the removal.
    if (Behaviour* b = c.asBehaviour(); b && b->m_inUpdateList) m_updateListStale = true;
}

void Scene::activationChanged(GameObject& object, bool wasActive) {
    hierarchyChanged();
    bool isActive = object.activeInHierarchy();
    // Under an inactive parent the object is inactive both before and after its own switch flips,
    // so nothing needs refreshing.
    if (!m_started || isActive == wasActive) return;
    refreshSubtree(object, object, isActive);
}

// Objects switched off by themselves keep their state; only the rest of the subtree changes.
void Scene::refreshSubtree(GameObject& o, GameObject& root, bool isActive) {
    if (o.m_destroyed || (&o != &root && !o.m_activeSelf)) return;
    for (std::size_t i = 0; i < o.m_components.size(); ++i) {
        Component& c = *o.m_components[i];
        refresh(c);
        // Deactivating an object stops its coroutines, whereas disabling a single behaviour goes
        // through refresh alone and leaves them running.
        if (!isActive)
            if (Behaviour* b = c.asBehaviour()) stopAllCoroutines(*b);
    }
    for (std::size_t i = 0; i < o.m_transform.m_children.size(); ++i)
        refreshSubtree(o.m_transform.m_children[i]->gameObject(), root, isActive);
}

void Scene::runPendingStarts() {
    // A start may wake further behaviours, so batches repeat until the queue stays empty. Priority
    // holds within one batch: a newcomer with a low priority still starts after the batch that
    // created it.
    while (!m_pendingStart.empty()) {
        // Both buffers are kept: objects woken every few frames (pooled ones) allocate nothing.
        std::vector<Behaviour*>& batch = m_startBatch;
        batch.swap(m_pendingStart);
        std::sort(batch.begin(), batch.end(), runsBefore);
        for (Behaviour* b : batch) {
            // Cleared before the checks, so a behaviour skipped here because it is disabled can be
            // queued again by goLive.
            b->m_startQueued = false;
            if (!b->m_live || b->m_started) continue; // re-queued by onEnable if enabled again
            b->m_started = true;
            b->start();
            if (b->m_live && !b->m_inUpdateList) {
                b->m_inUpdateList = true;
                m_pendingUpdate.push_back(b);
            }
        }
        batch.clear();
    }
}

void Scene::mergeUpdateList() {
    if (m_pendingUpdate.empty() && !m_updateListStale) return;
    bool changed = false;
    if (m_updateListStale) {
        m_updateListStale = false;
        // The predicate also clears m_inUpdateList, without which a dropped behaviour could never
        // be queued for updates again.
        auto dropped = [](Behaviour* b) {
            if (b->m_live && !b->m_destroyed) return false;
            b->m_inUpdateList = false;
            return true;
        };
        changed = std::erase_if(m_updateList, dropped) > 0;
        std::erase_if(m_pendingUpdate, dropped);
    }
    if (!m_pendingUpdate.empty()) {
        // The list is kept in order: only the newcomers are sorted, then merged in, into a
        // buffer kept for the next merge.
        std::sort(m_pendingUpdate.begin(), m_pendingUpdate.end(), runsBefore);
        // With priorities 0, 0, 5 in the list and a newcomer of 3, the merge gives 0, 0, 3, 5.
        // std::merge needs both inputs sorted by runsBefore and an output that overlaps neither,
        // hence the separate buffer.
        m_mergeBuffer.resize(m_updateList.size() + m_pendingUpdate.size());
        std::merge(m_updateList.begin(), m_updateList.end(), m_pendingUpdate.begin(), m_pendingUpdate.end(),
                   m_mergeBuffer.begin(), runsBefore);
        m_updateList.swap(m_mergeBuffer);
        m_pendingUpdate.clear();
        changed = true;
    }
    if (changed) rebuildHookLists();
}

void Scene::rebuildHookLists() {
    m_fixedUpdateList.clear();
    m_frameUpdateList.clear();
    m_lateUpdateList.clear();
    // Walking m_updateList in order gives each hook list the same order without another sort.
    for (Behaviour* b : m_updateList) {
        if (b->m_hooks & Behaviour::kFixedUpdate) m_fixedUpdateList.push_back(b);
        if (b->m_hooks & Behaviour::kUpdate) m_frameUpdateList.push_back(b);
        if (b->m_hooks & Behaviour::kLateUpdate) m_lateUpdateList.push_back(b);
    }
}

// ---- frame -----------------------------------------------------------------------------------

// By index: a service may add another (the first physics component adds the world) while the
// list is being walked.
void Scene::forEachService(void (SceneService::*hook)()) {
    for (std::size_t i = 0; i < m_services.size(); ++i)
        (m_services[i].get()->*hook)();
}

void Scene::frame(double realDelta) {
    if (!m_started) start();
    double scaled = Time::beginFrame(realDelta);
    forEachService(&SceneService::beginFrame);
    runPendingStarts();

    m_fixedAccumulator += scaled;
    m_lastFixedSteps = 0;
    // The small tolerance keeps 0.06 s from counting as 2.999 steps.
    while (m_fixedAccumulator + 1e-9 >= Time::kFixedDeltaTime) {
        // The tolerance can admit a step that is a hair short, and max keeps the rest from turning
        // negative. With a step of 0.02, a total of 0.05 runs two steps and leaves 0.01, a
        // fraction of 0.5.
        m_fixedAccumulator = std::max(0.0, m_fixedAccumulator - Time::kFixedDeltaTime);
        fixedStep();
        ++m_lastFixedSteps;
    }
    Time::setFixedStepFraction(m_fixedAccumulator / Time::kFixedDeltaTime);

    // Fixed steps may have created or enabled behaviours, whose start has to come before their
    // first update below.
    runPendingStarts();
    mergeUpdateList();
    // Newcomers wait in m_pendingUpdate, so the list holds still during the walk. A behaviour
    // switched off by an earlier one is still listed, hence the m_live test.
    for (std::size_t i = 0; i < m_frameUpdateList.size(); ++i)
        if (m_frameUpdateList[i]->m_live) m_frameUpdateList[i]->update();
    runInvokes();
    runCoroutines(false);
    forEachService(&SceneService::update);
    for (std::size_t i = 0; i < m_lateUpdateList.size(); ++i)
        if (m_lateUpdateList[i]->m_live) m_lateUpdateList[i]->lateUpdate();
    forEachService(&SceneService::lateUpdate);

    // Placed after the update callbacks, so whatever they destroyed stays in memory until here.
    freeDestroyed();
    forEachService(&SceneService::endOfFrame);
}

void Scene::fixedStep() {
    Time::beginFixedStep();
    runPendingStarts();
    mergeUpdateList();
    for (std::size_t i = 0; i < m_fixedUpdateList.size(); ++i)
        if (m_fixedUpdateList[i]->m_live) m_fixedUpdateList[i]->fixedUpdate();
    forEachService(&SceneService::fixedUpdate);
    forEachService(&SceneService::physicsStep);
    // Coroutines waiting for a fixed step resume after the physics step, so they see its results.
    runCoroutines(true);
    Time::endFixedStep();
}

void Scene::notifyApplicationPause(bool paused) {
    // Brings in behaviours still waiting to join. One that has not started yet is not listed and
    // misses the call.
    mergeUpdateList();
    for (std::size_t i = 0; i < m_updateList.size(); ++i)
        if (m_updateList[i]->m_live) m_updateList[i]->onApplicationPause(paused);
}

void Scene::notifyApplicationFocus(bool focused) {
    mergeUpdateList();
    for (std::size_t i = 0; i < m_updateList.size(); ++i)
        if (m_updateList[i]->m_live) m_updateList[i]->onApplicationFocus(focused);
}

// ---- delayed calls ---------------------------------------------------------------------------

void Scene::addInvoke(Behaviour& owner, const std::string& name, double delay, double repeatRate,
                      std::function<void()> fn) {
    if (owner.m_destroyed) return;
    // A negative delay counts as zero. A negative repeatRate marks a one-off call, while zero
    // repeats once per frame.
    m_invokes.push_back({Ref<Behaviour>(owner), name, Time::timeAsDouble() + std::max(0.0, delay), repeatRate,
                         std::move(fn)});
}

void Scene::cancelInvokes(Behaviour& owner, const std::string* name) {
    // Only flags the records, because the caller may be a delayed call that runInvokes is in the
    // middle of running; the sweep there erases them.
    for (auto& r : m_invokes)
        if (r.owner == &owner && (!name || r.name == *name)) r.cancelled = true;
}

bool Scene::hasInvoke(const Behaviour& owner, const std::string* name) const {
    for (const auto& r : m_invokes)
        if (r.owner == &owner && !r.cancelled && (!name || r.name == *name)) return true;
    return false;
}

void Scene::runInvokes() {
    double now = Time::timeAsDouble();
    std::size_t count = m_invokes.size(); // calls added while running wait for the next frame
    for (std::size_t i = 0; i < count; ++i) {
        InvokeRecord& r = m_invokes[i];
        if (r.cancelled || !r.owner || r.due > now + 1e-9) continue;
        // Moved out: the vector may grow while fn runs. A repeating call gets it back by index,
        // which stays valid until the sweep below.
        std::function<void()> fn = std::move(r.fn);
        const bool repeats = r.repeatRate >= 0;
        // Stepping from due instead of now avoids drift. With a rate of 0.1, due 1.0 and now 1.25,
        // the call runs once, moves to 1.1 and is due again in the next frame.
        if (repeats)
            r.due += r.repeatRate;
        else
            r.cancelled = true;
        fn();
        if (repeats) m_invokes[i].fn = std::move(fn);
    }
    std::erase_if(m_invokes, [](const InvokeRecord& r) { return r.cancelled || !r.owner; });
}

// ---- coroutines ------------------------------------------------------------------------------

CoroutineId Scene::startCoroutine(Behaviour& owner, Coroutine coroutine) {
    Coroutine::Handle handle = coroutine.release();
    if (!handle) return {};
    // The frame belongs to this function after release, so refusing a destroyed owner or an
    // inactive object means destroying it here.
    if (owner.m_destroyed || !owner.gameObject().activeInHierarchy()) {
        handle.destroy();
        return {};
    }
    auto record = std::make_unique<CoroutineRecord>();
    record->owner = &owner;
    record->handle = handle;
    record->id = CoroutineId{++m_nextCoroutineId};
    CoroutineRecord& r = *record;
    m_coroutines.push_back(std::move(record));
    // Runs the body up to its first suspension before returning. The record sits behind a
    // unique_ptr, so r survives if the body starts more coroutines and the vector grows.
    resumeCoroutine(r);
    return r.id;
}

void Scene::resumeCoroutine(CoroutineRecord& r) {
    // While this is set, stopCoroutine only flags the record, since a coroutine's frame must not
    // be destroyed while it executes.
    r.running = true;
    r.handle.resume();
    r.running = false;
    if (r.stopped || r.handle.done()) {
        r.handle.destroy();
        // A null handle marks the record as finished; runCoroutines erases it after its walk.
        r.handle = nullptr;
        return;
    }
    scheduleWake(r);
}

void Scene::scheduleWake(CoroutineRecord& r) {
    const CoroutineWait& wait = r.handle.promise().wait;
    // Keeps a coroutine from resuming twice in one frame pass: suspended in frame 7, it runs again
    // in frame 8 at the earliest. Waits for a fixed step ignore this.
    r.suspendedFrame = Time::frameCount();
    if (wait.kind == CoroutineWait::Kind::Seconds) r.wakeTime = Time::timeAsDouble() + wait.seconds;
    if (wait.kind == CoroutineWait::Kind::SecondsRealtime)
        r.wakeTime = Time::realtimeAsDouble() + wait.seconds;
}

void Scene::stopCoroutine(Behaviour& owner, CoroutineId id) {
    for (auto& r : m_coroutines) {
        if (r->owner != &owner || r->id != id || !r->handle) continue;
        r->stopped = true;
        if (!r->running) { // a running one is destroyed when it next suspends
            r->handle.destroy();
            r->handle = nullptr;
        }
    }
}

void Scene::stopAllCoroutines(Behaviour& owner) {
    for (auto& r : m_coroutines)
        if (r->owner == &owner && r->handle) stopCoroutine(owner, r->id);
}

void Scene::runCoroutines(bool fixedStep) {
    using Kind = CoroutineWait::Kind;
    std::size_t count = m_coroutines.size(); // ones started during this pass already ran
    for (std::size_t i = 0; i < count; ++i) {
        CoroutineRecord& r = *m_coroutines[i];
        if (!r.handle || r.stopped) continue;
        const CoroutineWait& wait = r.handle.promise().wait;
        bool due = false;
        if (fixedStep) {
            due = wait.kind == Kind::FixedUpdate;
        } else if (wait.kind != Kind::FixedUpdate && Time::frameCount() > r.suspendedFrame) {
            switch (wait.kind) {
            case Kind::Seconds:
                due = Time::timeAsDouble() + 1e-9 >= r.wakeTime;
                break;
            case Kind::SecondsRealtime:
                due = Time::realtimeAsDouble() + 1e-9 >= r.wakeTime;
                break;
            case Kind::Until:
                // The condition is polled once per frame, and an empty one counts as already met.
                due = !wait.until || wait.until();
                break;
            default:
                due = true;
                break;
            }
        }
        if (due) resumeCoroutine(r);
    }
    std::erase_if(m_coroutines, [](const auto& r) { return !r->handle; });
}

// ---- queries ---------------------------------------------------------------------------------

namespace {
// Depth first over the active objects, roots are active when their own switch is on; stops
// when visit answers true.
template <class Visit> bool visitActive(const std::vector<Transform*>& level, Visit& visit) {
    for (Transform* t : level) {
        GameObject& o = t->gameObject();
        // Skipping an inactive object skips its descendants too, as its children are not descended
        // into.
        if (!o.activeBelowActiveParent()) continue;
        if (visit(o) || visitActive(t->children(), visit)) return true;
    }
    return false;
}
} // namespace

GameObject* Scene::find(std::string_view name) const {
    auto it = m_nameSearches.find(name);
    if (it == m_nameSearches.end()) it = m_nameSearches.emplace(std::string(name), NameSearch{}).first;
    NameSearch& search = it->second;
    // A miss is remembered as well: null is returned without a walk until m_hierarchyVersion moves
    // on.
    if (search.version == m_hierarchyVersion) return search.found;
    GameObject* found = nullptr;
    auto visit = [&](GameObject& o) {
        if (o.name() == name) found = &o;
        return found != nullptr;
    };
    visitActive(m_roots, visit);
    search.found = found;
    search.version = m_hierarchyVersion;
    return found;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    return activeWithTag(tag);
}

// The reference points into the cache, and a later call for the same tag may refill it. A caller
// that changes the hierarchy while looping needs the copy from findAllWithTag.
const std::vector<GameObject*>& Scene::activeWithTag(std::string_view tag) const {
    auto it = m_tagSearches.find(tag);
    if (it == m_tagSearches.end()) it = m_tagSearches.emplace(std::string(tag), TagSearch{}).first;
    TagSearch& search = it->second;
    if (search.version == m_hierarchyVersion) return search.found;
    search.found.clear(); // keeps its buffer
    auto visit = [&](GameObject& o) {
        if (o.tag() == tag) search.found.push_back(&o);
        return false;
    };
    visitActive(m_roots, visit);
    search.version = m_hierarchyVersion;
    return search.found;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    auto visit = [&](GameObject& o) {
        if (o.tag() == tag) found = &o;
        // Ends the walk at the first match; unlike find, the result is not cached.
        return found != nullptr;
    };
    visitActive(m_roots, visit);
    return found;
}

} // namespace engine
