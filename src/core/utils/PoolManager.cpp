/*
 * Keeps ready-made scene objects per pool type and lends them out instead of building new ones
 * each time. On awake the pools are either rebuilt from objects already in the scene or created
 * from the templates. An object then moves between two lists: handing out takes it from the
 * available list, or copies a template when that is empty, and Queue brings it back. A game reset
 * returns whatever is still lent out. The scene nodes are found by type name, so ToString must
 * keep matching them.
 */
#include "core/utils/PoolManager.h"

#include <algorithm>
#include <map>

#include "core/GameManagerBase.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace QuarrixSDKSlim {

namespace {

using ObjectRef = engine::Ref<engine::GameObject>;

// Kept per type: every object put back is renamed.
const std::string& pooledName(ePoolType i_Type) {
    // The name ends in a space so that an index can follow, as in "Rocket Pool 3".
    static std::map<ePoolType, std::string> names;
    auto it = names.find(i_Type);
    if (it == names.end()) it = names.emplace(i_Type, ToString(i_Type) + " Pool ").first;
    return it->second;
}

// A Ref to a destroyed object tests false, which is what marks it for removal.
void dropDead(std::vector<ObjectRef>& io_List) {
    io_List.erase(std::remove_if(io_List.begin(), io_List.end(), [](const ObjectRef& o) { return !o; }),
                  io_List.end());
}

} // namespace

std::string ToString(ePoolType i_Type) {
    switch (i_Type) {
    case ePoolType::CoinUI:
        return "CoinUI";
    case ePoolType::CollectableUI:
        return "CollectableUI";
    case ePoolType::CollectableEarnMessage:
        return "CollectableEarnMessage";
    case ePoolType::Rocket:
        return "Rocket";
    }
    // A value without a name becomes its number, so it still gets a usable node name.
    return std::to_string(static_cast<int>(i_Type));
}

void PoolManagerBase::OnAwakeEvent() {
    Singleton<glidepath::PoolManager>::OnAwakeEvent();
    const std::size_t entries = PoolItemsDefinition.size();
    // Reuse depends on the number of type nodes alone: four definitions need exactly four children
    // under the holder.
    if (entries > 0 && PoolHolder && PoolHolder->transform().childCount() == entries) {
        // The scene already holds the pools from an earlier bake: reuse them.
        clearWorkingMaps();
        rebuildFromScene();
    } else if (entries > 0) {
        // The child list is copied first, so destroying children cannot disturb the loop.
        std::vector<engine::Transform*> children = transform().children();
        for (engine::Transform* child : children)
            engine::destroy(child->gameObject());
        clearWorkingMaps();
        createAnew();
    } else {
        clearWorkingMaps();
        rebuildFromScene();
    }
}

void PoolManagerBase::onEnable() {
    Singleton<glidepath::PoolManager>::onEnable();
    // Subscribed with the base pointer; onDisable must pass the same pointer and method to match
    // it. While disabled, the pool does not react to a game reset.
    GameManagerBase::OnGameReset.subscribe(static_cast<PoolManagerBase*>(this),
                                           &PoolManagerBase::OnCoreLoop_Reset);
}

void PoolManagerBase::onDisable() {
    Singleton<glidepath::PoolManager>::onDisable();
    GameManagerBase::OnGameReset.unsubscribe(static_cast<PoolManagerBase*>(this),
                                             &PoolManagerBase::OnCoreLoop_Reset);
}

void PoolManagerBase::clearWorkingMaps() {
    ActiveObjects.clear();
    AvailableObjects.clear();
    PoolHolderType.clear();
}

// The copy stays inactive until handOut has placed it. Without a node for the type, the parent
// passed on is null.
ObjectRef PoolManagerBase::makeCopy(ePoolType i_Type, const engine::GameObject& i_Template,
                                    const std::string& i_Name) {
    engine::GameObject* node = PoolHolderType[i_Type].get();
    engine::GameObject& copy = scene().instantiate(i_Template, node);
    copy.setActive(false);
    copy.setName(i_Name);
    return copy;
}

void PoolManagerBase::createAnew() {
    engine::GameObject& holder = scene().createObject("Pool Holder", &gameObject());
    PoolHolder = holder;
    for (const auto& [type, config] : PoolItemsDefinition) {
        PoolHolderType[type] = scene().createObject(ToString(type), &holder);
        std::vector<ObjectRef> made;
        // With UseList the quantity counts rounds, not objects: three live templates and a
        // quantity of 2 make six copies, and those of one round share a name.
        for (int i = 0; i < config.InitialQuantity; ++i) {
            const std::string name = pooledName(type) + std::to_string(i);
            if (config.UseList) {
                for (const ObjectRef& item : config.TemplateList)
                    if (item) made.push_back(makeCopy(type, *item, name));
            } else if (config.Template) {
                made.push_back(makeCopy(type, *config.Template, name));
            }
        }
        AvailableObjects[type] = SceneObjectList(std::move(made));
        ActiveObjects[type] = SceneObjectList();
    }
}

void PoolManagerBase::rebuildFromScene() {
    for (const auto& [type, config] : PoolItemsDefinition) {
        // A missing node leaves the type with an empty pool, and handOut then makes copies on
        // demand.
        engine::GameObject* node = gameObject().findDeep(ToString(type));
        PoolHolderType[type] = node;
        std::vector<ObjectRef> waiting;
        if (node) {
            for (engine::Transform* child : node->transform().children())
                if (&child->gameObject() != PoolHolder.get()) waiting.push_back(child->gameObject());
        }
        AvailableObjects[type] = SceneObjectList(std::move(waiting));
        ActiveObjects[type] = SceneObjectList();
    }
}

ObjectRef PoolManagerBase::Dequeue(ePoolType i_type) {
    return handOut(i_type, std::nullopt);
}

ObjectRef PoolManagerBase::Dequeue(ePoolType i_type, engine::Vec3 i_Position) {
    return handOut(i_type, i_Position);
}

ObjectRef PoolManagerBase::handOut(ePoolType i_Type, const std::optional<engine::Vec3>& i_Position) {
    auto definition = PoolItemsDefinition.find(i_Type);
    // Null is the answer for an undefined type, and further down for a type with no live template,
    // so callers must check the result.
    if (definition == PoolItemsDefinition.end()) return nullptr;
    const PoolConfig& config = definition->second;

    // Objects destroyed by someone else cannot be handed out again.
    std::vector<ObjectRef>& available = AvailableObjects[i_Type].List;
    dropDead(available);
    ObjectRef object;
    if (!available.empty()) {
        // A list pool mixes variants, so it draws at random, relying on an exclusive upper bound.
        // A single-template pool takes the last entry: with five waiting, index 4, and nothing has
        // to shift.
        const std::size_t index =
            config.UseList
                ? static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(available.size())))
                : available.size() - 1;
        object = available[index];
        available.erase(available.begin() + static_cast<std::ptrdiff_t>(index));
    } else if (config.UseList) {
        // Dead templates are dropped from a copy, leaving the definition itself unchanged.
        std::vector<ObjectRef> templates = config.TemplateList;
        dropDead(templates);
        if (templates.empty()) return nullptr;
        const int pick = engine::Random::range(0, static_cast<int>(templates.size()));
        object = makeCopy(i_Type, *templates[static_cast<std::size_t>(pick)], pooledName(i_Type));
    } else {
        if (!config.Template) return nullptr;
        object = makeCopy(i_Type, *config.Template, pooledName(i_Type));
    }

    ActiveObjects[i_Type].List.push_back(object);
    // Positioned before activation, so the object does not become active at its old place.
    if (i_Position) object->transform().setPosition(*i_Position);
    object->setActive(true);
    return object;
}

// An object need not have been lent out: a live one from elsewhere is adopted into the pool. Null
// objects and undefined types are ignored.
void PoolManagerBase::Queue(ePoolType i_Type, const ObjectRef& i_Object) {
    if (!i_Object || !PoolItemsDefinition.contains(i_Type)) return;
    std::vector<ObjectRef>& active = ActiveObjects[i_Type].List;
    auto handedOut = std::find(active.begin(), active.end(), i_Object);
    if (handedOut != active.end()) active.erase(handedOut);

    std::vector<ObjectRef>& available = AvailableObjects[i_Type].List;
    // A second return must stop here, or one object would be listed twice and could be lent to two
    // users at once.
    if (std::find(available.begin(), available.end(), i_Object) != available.end()) return;
    available.push_back(i_Object);

    engine::Transform& t = i_Object->transform();
    if (engine::GameObject* node = PoolHolderType[i_Type].get()) t.setParent(&node->transform());
    t.setPositionAndRotation(engine::Vec3(0.0f), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    // An index given at creation is lost on return: "Rocket Pool 3" becomes "Rocket Pool ".
    if (i_Object->name() != pooledName(i_Type)) i_Object->setName(pooledName(i_Type));
    i_Object->setActive(false);
}

void PoolManagerBase::OnCoreLoop_Reset() {
    for (auto& [type, objects] : ActiveObjects) {
        // Queue erases from the active list, so the loop walks a copy. Going backwards keeps the
        // order for single-template pools: after lending A, B, C the returns run C, B, A, and A is
        // lent first again.
        const std::vector<ObjectRef> handedOut = objects.List;
        for (auto it = handedOut.rbegin(); it != handedOut.rend(); ++it)
            Queue(type, *it);
        objects.List.clear(); // whatever is left was destroyed elsewhere
    }
}

} // namespace QuarrixSDKSlim
