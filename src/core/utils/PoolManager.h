#pragma once

#include <optional>

#include "core/Singleton.h"
#include "core/utils/PoolTypes.h"
#include "engine/core/Math.h"

namespace glidepath {
class PoolManager;
}

namespace QuarrixSDKSlim {

// Object pools by type: Dequeue hands out an active object (the pool grows on demand), Queue
// takes it back. Every handed-out object returns on the game reset.
class PoolManagerBase : public Singleton<glidepath::PoolManager> {
  public:
    // Authored: which pools exist and how to fill them.
    DictionaryPoolTypeListPoolConfig PoolItemsDefinition;
    DictionaryPoolTypeObjectList ActiveObjects;
    DictionaryPoolTypeObjectList AvailableObjects;
    engine::Ref<engine::GameObject> PoolHolder;
    DictionaryPoolTypeNode PoolHolderType;

    // An active object of the type, or null when the type has no pool or nothing to copy.
    engine::Ref<engine::GameObject> Dequeue(ePoolType i_type);
    // The same, placed at i_Position before it is activated.
    engine::Ref<engine::GameObject> Dequeue(ePoolType i_type, engine::Vec3 i_Position);
    // Takes an object back; returning one that is already waiting does nothing.
    void Queue(ePoolType i_Type, const engine::Ref<engine::GameObject>& i_Object);

    // Takes back every handed-out object, the last handed out first. Runs on the game reset.
    virtual void OnCoreLoop_Reset();

  protected:
    void OnAwakeEvent() override;
    // Listens for the game reset while enabled.
    void onEnable() override;
    void onDisable() override;

  private:
    engine::Ref<engine::GameObject> handOut(ePoolType i_Type, const std::optional<engine::Vec3>& i_Position);
    engine::Ref<engine::GameObject> makeCopy(ePoolType i_Type, const engine::GameObject& i_Template,
                                             const std::string& i_Name);
    void createAnew();
    void rebuildFromScene();
    void clearWorkingMaps();
};

} // namespace QuarrixSDKSlim

namespace glidepath {

class PoolManager : public QuarrixSDKSlim::PoolManagerBase {};

} // namespace glidepath
