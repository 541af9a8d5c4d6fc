#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class CloneMap;
class Behaviour;
class ComponentCastTable;

// Anything attached to a game object. Lifecycle hooks are called by the scene:
// awake once when the object is first active in the hierarchy, onEnable/onDisable as it
// becomes live or stops being live, onDestroy once before it is freed.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other), m_hooks(other.m_hooks) {}
    ~Component() override = default;

    GameObject& gameObject() const { return *m_gameObject; }
    bool isAttached() const { return m_gameObject != nullptr; }
    Transform& transform() const;
    Scene& scene() const;
    const std::string& name() const;
    bool compareTag(const std::string& tag) const;
    template <class T> T* getComponent() const;

    // Behaviours can be switched off; other components are always enabled.
    virtual bool isEnabled() const { return true; }
    // This component as a behaviour, or null: cheaper than a dynamic_cast where callbacks are
    // delivered every physics step.
    virtual Behaviour* asBehaviour() { return nullptr; }
    // Attached, active in the hierarchy, enabled and its onEnable has run.
    bool isLive() const { return m_live; }
    bool isAwake() const { return m_awoken; }
    // Its destroy callbacks have run: searches by type no longer find it.
    bool isRetired() const { return m_retired; }
    // The Behaviour::Hook bits its class overrides (all of them when not known).
    std::uint8_t hooks() const { return m_hooks; }

    // Copy for instantiate(); a component that cannot be copied returns null and is skipped.
    virtual std::unique_ptr<Component> clone() const { return nullptr; }
    // After instantiate(): point Refs that named objects of the original tree at their copies.
    virtual void remapReferences(const CloneMap&) {}

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class Scene;
    friend class GameObject;
    friend class ComponentCastTable;
    GameObject* m_gameObject = nullptr;
    mutable ComponentCastTable* m_castTable = nullptr; // its class's, once a search asked
    std::uint64_t m_sequence = 0; // creation order, for stable ordering among equal priorities
    int m_priority = 0;
    bool m_awoken = false;
    bool m_live = false;
    bool m_destroyed = false;
    // Its destroy callbacks have run: lookups no longer find it. Until then the objects being
    // destroyed with it still find each other, as in their own onDisable / onDestroy.
    bool m_retired = false;
    // The per-frame hooks (Behaviour::Hook bits) its class overrides; all of them unless the
    // scene learnt otherwise when it was added, so the scene only calls hooks that do something.
    std::uint8_t m_hooks = 0xFF;
};

// Gives a component a clone() by copy construction: class Coin : public Cloneable<Coin, Behaviour>.
template <class Derived, class Base> class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// Maps the objects of an instantiated tree's original onto their copies.
class CloneMap {
public:
    void add(const Object& original, Object& copy) { m_map[&original] = &copy; }
    Object* find(const Object* original) const {
        auto it = m_map.find(original);
        return it == m_map.end() ? nullptr : it->second;
    }
    // The copy when ref names something inside the cloned tree, else ref unchanged.
    template <class T> Ref<T> map(const Ref<T>& ref) const {
        if (Object* copy = find(ref.get())) return Ref<T>(dynamic_cast<T*>(copy));
        return ref;
    }

private:
    std::unordered_map<const Object*, Object*> m_map;
};

} // namespace engine
