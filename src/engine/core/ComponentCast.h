#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"

namespace engine {

// The answers of dynamic_cast from a component to the types searches ask for, kept per concrete
// class. Searches by type (getComponent, the UI's walks over its graphics and handlers) cast
// every component they pass, and a failed dynamic_cast walks the class hierarchy comparing type
// names; the answer depends only on the component's concrete class, so each is worked out once,
// by dynamic_cast itself, and then read from a table.
class ComponentCastTable {
  public:
    // Targets beyond this many distinct types are answered by dynamic_cast every time.
    static constexpr int kSlots = 256;

    // The table of a component's concrete class (looked up once per component, then kept on it).
    static ComponentCastTable& of(const Component& component);
    // A slot for one target type, or -1 once every slot is taken.
    static int newSlot();

    template <class T> static T* cast(Component* component) {
        using Target = std::remove_cv_t<T>;
        if (!component) return nullptr;
        if constexpr (std::is_base_of_v<Target, Component>) {
            return component;
        } else {
            static const int slot = newSlot();
            if (slot < 0) return dynamic_cast<T*>(component);
            ComponentCastTable* cached =
                std::atomic_ref<ComponentCastTable*>(component->m_castTable).load(std::memory_order_relaxed);
            ComponentCastTable& table = cached ? *cached : of(*component);
            std::int16_t offset = table.m_offsets[slot].load(std::memory_order_relaxed);
            if (offset == kUnknown) offset = table.learn(slot, component, dynamic_cast<Target*>(component));
            if (offset == kNone) return nullptr;
            if (offset == kTooFar) return dynamic_cast<T*>(component);
            return reinterpret_cast<Target*>(reinterpret_cast<char*>(component) + offset);
        }
    }

  private:
    static constexpr std::int16_t kUnknown = INT16_MIN;
    static constexpr std::int16_t kNone = INT16_MIN + 1;
    static constexpr std::int16_t kTooFar = INT16_MIN + 2; // an offset that does not fit

    ComponentCastTable();
    template <class Target> std::int16_t learn(int slot, Component* component, Target* found) {
        return store(
            slot,
            found ? static_cast<long>(reinterpret_cast<char*>(found) - reinterpret_cast<char*>(component))
                  : long(kNone),
            found != nullptr);
    }
    std::int16_t store(int slot, long offset, bool found);

    // Relaxed atomics: any thread may fill a slot, and every thread writes the same answer.
    std::array<std::atomic<std::int16_t>, kSlots> m_offsets;
};

// dynamic_cast<T*>(component), answered from the component's class table.
template <class T> T* componentCast(Component* component) {
    return ComponentCastTable::cast<T>(component);
}
template <class T> const T* componentCast(const Component* component) {
    return ComponentCastTable::cast<const T>(const_cast<Component*>(component));
}

} // namespace engine
