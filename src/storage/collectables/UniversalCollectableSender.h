#pragma once

#include <functional>

#include "core/config/AnimationData.h"
#include "core/config/CollectableType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

namespace QuarrixSDKSlim {

class CollectableUI;

// The HUD's sender: flies collectables of any type from any screen point to the type's counter.
// Its own rectangle is moved to each launch point.
class UniversalCollectableSender : public engine::Behaviour {
  public:
    std::function<void()> m_SendCompleteCallback;
    int m_CollectableAmount = 0;
    int m_ReceivedCollectableAmount = 0;
    int m_SentCollectableAmount = 0;
    bool m_IsHapticsCooldown = false;

    engine::RectTransform& RectTransform() const;

    // i_ScreenPosition is in overlay pixels (origin bottom left, y up). i_CompleteCallback runs
    // once, when every icon has landed.
    void Send(eCollectableType i_CollectableType, int i_CollectableAmount,
              eCollectableSendAnimType i_AnimType, engine::Vec2 i_ScreenPosition,
              std::function<void()> i_CompleteCallback);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    // The reset stops the launches still to come along with the flights.
    void OnGameReset();
    engine::Coroutine sendSequence(eCollectableType i_Type, engine::Ref<engine::RectTransform> i_Target,
                                   SendAnimData i_Settings);
    void OnMoveComplete(CollectableUI& i_Icon);
    // An icon's landing, passed on to the sender that launched it (a plain function, so the
    // icon's callback needs nothing from the heap).
    static void IconLanded(CollectableUI& i_Icon);

    bool m_IsSendComplete = false;
};

} // namespace QuarrixSDKSlim
