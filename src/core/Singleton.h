#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/runtime/SceneManager.h"

namespace QuarrixSDKSlim {

// The one switch every singleton exposes; it only gates diagnostic messages.
class ISingelton {
  public:
    virtual ~ISingelton() = default;
    virtual bool IsSingletonLogsEnabled() const = 0;
    virtual void IsSingletonLogsEnabled(bool i_Value) = 0;
};

// The component base of every singleton; its creation hook does nothing.
template <class T> class SingletonBase : public engine::Behaviour {
  protected:
    void awake() override {}
};

// The readable name of a type, namespaces included ("glidepath::StorageManager").
template <class T> std::string SingletonTypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(typeid(T).name());
}

// A scene component that exists once per run and is reached through T::Instance().
// T is the concrete manager (or the base that every variant derives from). The first
// instance to be created wins; a later one is destroyed together with its scene object.
// The source file that defines a manager's virtual functions must include T's header, since
// the creation hook needs the complete T.
template <class T> class Singleton : public SingletonBase<Singleton<T>>, public ISingelton {
  public:
    // The registered instance; otherwise one found in the active scene; otherwise a new
    // "[Singleton] <type>" object in the active scene. Lookups never run off the main thread.
    static T& Instance() {
        if (T* registered = s_Instance.get()) return *registered;
        engine::Scene* scene = engine::SceneManager::activeScene();
        if (!scene) throw std::logic_error("no scene is loaded to hold " + SingletonTypeName<T>());
        if (T* found = scene->findObjectOfType<T>()) {
            s_Instance = found;
            return *found;
        }
        engine::GameObject& object = scene->createObject("[Singleton] " + SingletonTypeName<T>());
        T& created = object.template addComponent<T>();
        // In a running scene adding the component ran its creation hook, which registered it;
        // in a scene that has not started yet it is registered here and wakes with the scene.
        if (!s_Instance) s_Instance = &created;
        return *s_Instance;
    }

    // True when nothing is registered (or the registered instance was destroyed); never creates.
    static bool IsInstanceNull() { return !s_Instance; }

    bool IsSingletonLogsEnabled() const override { return m_IsSingletonLogsEnabled; }
    void IsSingletonLogsEnabled(bool i_Value) override { m_IsSingletonLogsEnabled = i_Value; }

    // Makes the object a root object that is meant to outlive its scene.
    void setDontDestroyOnLoad() {
        DontDestroyLoad = true;
        if (this->transform().parent()) this->transform().setParent(nullptr, true);
    }

    bool DontDestroyLoad = false;
    std::string emptyTitle;

  protected:
    // Creation hook: registration and duplicate removal, then OnAwakeEvent on the survivor.
    void awake() override {
        SingletonBase<Singleton<T>>::awake();
        if (!s_Instance) s_Instance = this->gameObject().template getComponent<T>();
        if (static_cast<Singleton<T>*>(s_Instance.get()) != this) {
            m_IsDestroyed = true;
            engine::destroy(this->gameObject());
            return;
        }
        if (DontDestroyLoad) setDontDestroyOnLoad();
        OnAwakeEvent();
    }
    // Start-up work of a manager, once, after duplicate removal.
    virtual void OnAwakeEvent() {}
    void start() override {}
    void onDisable() override {}
    void onDestroy() override {}

    bool m_IsSingletonLogsEnabled = false;
    bool m_IsDestroyed = false;

    inline static engine::Ref<T> s_Instance;
};

} // namespace QuarrixSDKSlim
