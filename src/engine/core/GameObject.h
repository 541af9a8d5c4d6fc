#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A named object in the scene: a transform, a tag, a layer, an active switch and components.
// Created and destroyed only through its Scene.
class GameObject : public Object {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Scene& scene() const { return *m_scene; }
    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    const std::string& name() const { return m_name; }
    void setName(std::string name);
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag);
    bool compareTag(const std::string& tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void setLayer(int layer);

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    // Below an object known to be active only each object's own switch matters.
    bool activeBelowActiveParent() const { return m_activeSelf && !m_destroyed; }
    void setActive(bool active);

    // Adds a component built from args; in a running scene it wakes at once if the object is active.
    template <class T, class... Args> T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        if constexpr (requires { T::template hooksOf<T>(); })
            static_cast<Component&>(ref).m_hooks = T::template hooksOf<T>();
        attach(std::move(component));
        return ref;
    }

    template <class T> T* getComponent() const {
        for (const auto& c : m_components)
            if (!c->m_retired)
                if (T* t = componentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        collect(out);
        return out;
    }
    // Depth first, this object included; inactive children only when asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        return firstInSubtree<T>(includeInactive);
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then each ancestor.
    template <class T> T* getComponentInParent() const {
        for (const Transform* t = &m_transform; t; t = t->parent())
            if (T* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Finds a child by name or slash path (direct), or any descendant by name (deep).
    GameObject* findChild(std::string_view path) const;
    GameObject* findDeep(std::string_view name) const;

  private:
    friend class Scene;
    friend class Transform;
    void attach(std::unique_ptr<Component> component);
    template <class T> void collect(std::vector<T*>& out) const {
        for (const auto& c : m_components)
            if (!c->m_retired)
                if (T* t = componentCast<T>(c.get())) out.push_back(t);
    }
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        collectInChildrenAs<T>(out, includeInactive);
    }
    // The same into a list of another pointer type T* converts to (the scene's type searches).
    template <class T, class P> void collectInChildrenAs(std::vector<P>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        collectInSubtree<T>(out, includeInactive);
    }
    template <class T, class P> void collectInSubtree(std::vector<P>& out, bool includeInactive) const {
        for (const auto& c : m_components)
            if (!c->m_retired)
                if (T* t = componentCast<T>(c.get())) out.push_back(t);
        for (Transform* c : m_transform.children())
            if (includeInactive || c->gameObject().activeBelowActiveParent())
                c->gameObject().collectInSubtree<T>(out, includeInactive);
    }
    template <class T> T* firstInSubtree(bool includeInactive) const {
        if (T* t = getComponent<T>()) return t;
        for (Transform* c : m_transform.children())
            if (includeInactive || c->gameObject().activeBelowActiveParent())
                if (T* t = c->gameObject().firstInSubtree<T>(includeInactive)) return t;
        return nullptr;
    }

    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_destroyed = false;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
};

template <class T> T* Component::getComponent() const {
    return m_gameObject->getComponent<T>();
}

} // namespace engine
