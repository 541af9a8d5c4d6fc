#pragma once

#include <typeindex>

namespace engine {

class Component;

// Creation and update priority by component type: lower runs first, 0 by default.
class ExecutionOrder {
public:
    static void set(std::type_index type, int priority);
    template <class T> static void set(int priority) { set(std::type_index(typeid(T)), priority); }
    static int of(std::type_index type);
    static int of(const Component& component);
    static void clear();
};

} // namespace engine
