/*
 * Forwards to the owning game object, whose full type the header lacks; the component must be
 * attached before any of these calls.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform& Component::transform() const { return m_gameObject->transform(); }
Scene& Component::scene() const { return m_gameObject->scene(); }
const std::string& Component::name() const { return m_gameObject->name(); }
bool Component::compareTag(const std::string& tag) const { return m_gameObject->compareTag(tag); }

} // namespace engine
