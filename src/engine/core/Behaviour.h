#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

namespace engine {

class Collider;
struct Collision;

// A component with an enabled switch, per-frame hooks, delayed calls and coroutines.
class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), m_enabled(other.m_enabled) {}
    Behaviour* asBehaviour() final { return this; }

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isEnabled() const override { return m_enabled; }
    bool isActiveAndEnabled() const { return isLive(); }

    // Delayed calls on scaled time. They survive a disabled behaviour and die with the object.
    void invoke(const std::string& name, double seconds, std::function<void()> fn);
    void invokeRepeating(const std::string& name, double seconds, double repeatRate, std::function<void()> fn);
    void cancelInvoke();
    void cancelInvoke(const std::string& name);
    bool isInvoking(const std::string& name) const;
    bool isInvoking() const;

    // Runs the body at once up to its first co_await; deactivating or destroying the object stops it.
    CoroutineId startCoroutine(Coroutine coroutine);
    void stopCoroutine(CoroutineId id);
    void stopAllCoroutines();

    // Physics notifications; the physics layer calls these.
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}

    // Platform notifications.
    virtual void onApplicationPause(bool) {}
    virtual void onApplicationFocus(bool) {}

    // The per-frame hooks a class overrides. Known from the type when the component is added, so
    // the frame walks only behaviours that have something to do in each pass, and physics tells
    // only those that hear triggers or collisions.
    enum Hook : std::uint8_t {
        kFixedUpdate = 1,
        kUpdate = 2,
        kLateUpdate = 4,
        kTriggerHooks = 8,    // any of onTriggerEnter / Stay / Exit
        kCollisionHooks = 16, // any of onCollisionEnter / Stay / Exit
    };
    template <class T> static constexpr std::uint8_t hooksOf() {
        // A hook T does not redeclare is still named as Behaviour's own; a protected or private
        // override cannot be named here at all and counts as overridden, as does any doubt.
        std::uint8_t hooks = 0;
        if constexpr (!requires {
                          { &T::fixedUpdate } -> std::same_as<void (Behaviour::*)()>;
                      })
            hooks |= kFixedUpdate;
        if constexpr (!requires {
                          { &T::update } -> std::same_as<void (Behaviour::*)()>;
                      })
            hooks |= kUpdate;
        if constexpr (!requires {
                          { &T::lateUpdate } -> std::same_as<void (Behaviour::*)()>;
                      })
            hooks |= kLateUpdate;
        if constexpr (!requires {
                          { &T::onTriggerEnter } -> std::same_as<void (Behaviour::*)(Collider&)>;
                          { &T::onTriggerStay } -> std::same_as<void (Behaviour::*)(Collider&)>;
                          { &T::onTriggerExit } -> std::same_as<void (Behaviour::*)(Collider&)>;
                      })
            hooks |= kTriggerHooks;
        if constexpr (!requires {
                          { &T::onCollisionEnter } -> std::same_as<void (Behaviour::*)(const Collision&)>;
                          { &T::onCollisionStay } -> std::same_as<void (Behaviour::*)(const Collision&)>;
                          { &T::onCollisionExit } -> std::same_as<void (Behaviour::*)(const Collision&)>;
                      })
            hooks |= kCollisionHooks;
        return hooks;
    }

protected:
    friend class Scene;
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}

private:
    bool m_enabled = true;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_inUpdateList = false;
};

} // namespace engine
