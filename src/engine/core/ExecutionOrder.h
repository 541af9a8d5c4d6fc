#pragma once

#include <functional>
#include <typeindex>

namespace engine {

class Component;

// Creation and update priority by component type: lower runs first, 0 by default.
// A type's own entry wins; otherwise the family of the nearest registered base class: every
// subclass of a family's base runs at the family's priority (animators, camera behaviours).
// Register a base's family before the families of its subclasses: the later one wins.
class ExecutionOrder {
public:
    static void set(std::type_index type, int priority);
    template <class T> static void set(int priority) { set(std::type_index(typeid(T)), priority); }
    template <class Base> static void setFamily(int priority) {
        setFamily(std::type_index(typeid(Base)), priority,
                  [](const Component& c) { return dynamic_cast<const Base*>(&c) != nullptr; });
    }
    static int of(std::type_index type);
    static int of(const Component& component);
    static void clear();

private:
    static void setFamily(std::type_index base, int priority, std::function<bool(const Component&)> isMember);
};

} // namespace engine
