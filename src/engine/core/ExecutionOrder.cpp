/*
 * Keeps the priorities registered for component types and resolves them on request. An exact entry
 * wins, then the family registered last, then 0. Family searches are remembered per concrete type,
 * so both setters empty that memory.
 */
#include "engine/core/ExecutionOrder.h"

#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
namespace {

struct Family {
    std::type_index base;
    int priority;
    std::function<bool(const Component&)> isMember;
};

struct Table {
    std::unordered_map<std::type_index, int> exact;
    std::vector<Family> families;
    // What each concrete component type resolved to, so the family search runs once per type.
    std::unordered_map<std::type_index, int> resolved;
};

Table& table() {
    static Table t;
    return t;
}

} // namespace

void ExecutionOrder::set(std::type_index type, int priority) {
    table().exact[type] = priority;
    table().resolved.clear();
}

void ExecutionOrder::setFamily(std::type_index base, int priority, std::function<bool(const Component&)> isMember) {
    Table& t = table();
    // Registering a base again moves it to the end, ahead of families added in between.
    std::erase_if(t.families, [&](const Family& f) { return f.base == base; });
    t.families.push_back({base, priority, std::move(isMember)});
    t.resolved.clear();
}

// Without an object isMember cannot run, so a family counts here only if type is its base itself.
int ExecutionOrder::of(std::type_index type) {
    const Table& t = table();
    if (auto it = t.exact.find(type); it != t.exact.end()) return it->second;
    for (auto it = t.families.rbegin(); it != t.families.rend(); ++it)
        if (it->base == type) return it->priority;
    return 0;
}

int ExecutionOrder::of(const Component& component) {
    Table& t = table();
    std::type_index type(typeid(component));
    if (auto it = t.exact.find(type); it != t.exact.end()) return it->second;
    if (auto it = t.resolved.find(type); it != t.resolved.end()) return it->second;
    int priority = 0;
    // Newest first: with a base at 10 and then its subclass at 20, a component of that subclass
    // stops at 20.
    for (auto it = t.families.rbegin(); it != t.families.rend(); ++it)
        if (it->isMember(component)) {
            priority = it->priority;
            break;
        }
    // A 0 from no match is remembered too.
    t.resolved[type] = priority;
    return priority;
}

void ExecutionOrder::clear() {
    table() = Table{};
}

} // namespace engine
