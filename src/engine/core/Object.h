#pragma once

#include <memory>

namespace engine {

class Object;

// Shared between an object and every Ref to it; cleared the moment the object is destroyed.
struct ObjectAnchor {
    Object* object = nullptr;
};

// Base of game objects and components: gives each one an anchor that Refs can watch.
class Object {
public:
    Object() : m_anchor(std::make_shared<ObjectAnchor>(ObjectAnchor{this})) {}
    // A copy is a new object with its own identity.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { m_anchor->object = nullptr; }

    // False from the moment destroy() is called on this object.
    bool isAlive() const { return m_anchor->object != nullptr; }
    const std::shared_ptr<ObjectAnchor>& anchor() const { return m_anchor; }

protected:
    void markDestroyed() { m_anchor->object = nullptr; }

private:
    std::shared_ptr<ObjectAnchor> m_anchor;
};

} // namespace engine
