#pragma once

#include "core/Singleton.h"
#include "core/config/AnimationData.h"
#include "core/config/CollectableType.h"
#include "core/utils/SerializedDictionary.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
class GameObject;
} // namespace engine

namespace QuarrixSDKSlim {

class CollectableManager;
class CollectableUpdater;
class UniversalCollectableSender;

using TypeCollectableUpdaterDictionary =
    SerializedDictionary<eCollectableType, engine::Ref<CollectableUpdater>>;

// Knows the HUD and world canvases, the default counter of each collectable type and the HUD's
// sender; the entry points for flying collectables from a point and for earn messages.
class CollectableManager : public Singleton<CollectableManager> {
  public:
    engine::Ref<engine::Canvas> m_HUDCanvas;
    // On the manager's own object; earn messages are placed on it.
    engine::Ref<engine::Canvas> m_WorldCanvas;
    TypeCollectableUpdaterDictionary m_DefaultCollectableTargetDictionary;
    engine::Ref<UniversalCollectableSender> m_CollectableSender;
    // Look for counters under m_DefaultCollectableParent instead of the HUD.
    bool m_IsOverrideCollectableParent = false;
    engine::Ref<engine::GameObject> m_DefaultCollectableParent;

    engine::Canvas* HUDCanvas() const { return m_HUDCanvas.get(); }

    // The type's default counter; null when the scene has none (building the scene rejects that).
    CollectableUpdater* DefaultCollectableTarget(eCollectableType i_Type) const;
    // Flies i_SendAmount to the type's counter from a point: a world point, or with
    // i_IsScreenSpace a point in overlay pixels (bottom left origin).
    void SendCollectables(eCollectableType i_CollectableType, int i_SendAmount,
                          eCollectableSendAnimType i_AnimType, engine::Vec3 i_Position, bool i_IsScreenSpace);
    // A floating earn message at a world position.
    void ShowEarnMessage(eCollectableType i_CollectableType, int i_EarnAmount,
                         eCollectableEarnMessageAnimType i_AnimType, engine::Vec3 i_Position);

    // Wiring: the world canvas on this object; then, when the object has a parent, the HUD found
    // below the parent and its counters and sender.
    void SetRefs();
    // The same with the HUD looked for below i_Parent.
    void SetRefsUnder(engine::GameObject& i_Parent);
};

} // namespace QuarrixSDKSlim
