#include "engine/core/ExecutionOrder.h"

#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {
namespace {
std::unordered_map<std::type_index, int>& table() {
    static std::unordered_map<std::type_index, int> t;
    return t;
}
} // namespace

void ExecutionOrder::set(std::type_index type, int priority) { table()[type] = priority; }

int ExecutionOrder::of(std::type_index type) {
    auto it = table().find(type);
    return it == table().end() ? 0 : it->second;
}

int ExecutionOrder::of(const Component& component) { return of(std::type_index(typeid(component))); }

void ExecutionOrder::clear() { table().clear(); }

} // namespace engine
