#pragma once

#include <concepts>
#include <cstddef>
#include <memory>

#include "engine/core/Object.h"

namespace engine {

// A weak handle to a game object or component. It reads as null from the moment the object
// is destroyed, so code holding it never touches freed memory.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T& object) : m_anchor(object.anchor()), m_ptr(&object) {}
    Ref(T* object) : m_anchor(object ? object->anchor() : nullptr), m_ptr(object) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) : m_anchor(other.anchor()), m_ptr(other.get()) {
        if (!m_ptr) m_anchor.reset();
    }

    T* get() const { return m_anchor && m_anchor->object ? m_ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        m_anchor.reset();
        m_ptr = nullptr;
    }

    const std::shared_ptr<ObjectAnchor>& anchor() const { return m_anchor; }

    // Two refs are equal when they name the same live object (dead refs equal null).
    template <class U> bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }

private:
    std::shared_ptr<ObjectAnchor> m_anchor;
    T* m_ptr = nullptr;
};

// A Ref of a derived type, or null when the object is of another type.
template <class U, class T> Ref<U> refCast(const Ref<T>& ref) { return Ref<U>(dynamic_cast<U*>(ref.get())); }

} // namespace engine
