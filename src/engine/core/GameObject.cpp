/*
 * Handles the changes to a game object that its scene must hear about: name, tag, active switch
 * and added components. Each method updates the object first and then notifies the scene. Activity
 * in the hierarchy is not stored but found by walking up the transforms, so one inactive or
 * destroyed ancestor is enough to make it false.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : m_scene(&scene), m_name(std::move(name)), m_transform(*this) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) { m_layer = std::clamp(layer, 0, 31); }

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &m_transform; t; t = t->parent())
        if (!t->gameObject().m_activeSelf || t->gameObject().m_destroyed) return false;
    return true;
}

void GameObject::setName(std::string name) {
    m_name = std::move(name);
    m_scene->hierarchyChanged(); // searches by name are kept until the hierarchy changes
}

void GameObject::setTag(std::string tag) {
    if (tag == m_tag) return;
    m_tag = std::move(tag);
    m_scene->hierarchyChanged(); // searches by tag are kept until the hierarchy changes
}

void GameObject::setActive(bool active) {
    if (active == m_activeSelf || m_destroyed) return;
    // Must be read before the switch flips; under an inactive parent it is false before and after.
    bool wasActive = activeInHierarchy();
    m_activeSelf = active;
    m_scene->activationChanged(*this, wasActive);
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner is set and the component stored before the scene hears of it, so code run from
    // there can already use both.
    c.m_gameObject = this;
    m_components.push_back(std::move(component));
    m_scene->attached(c);
}

GameObject* GameObject::findChild(std::string_view path) const {
    Transform* t = m_transform.find(path);
    return t ? &t->gameObject() : nullptr;
}

GameObject* GameObject::findDeep(std::string_view name) const {
    Transform* t = m_transform.findDeep(name);
    return t ? &t->gameObject() : nullptr;
}

} // namespace engine
