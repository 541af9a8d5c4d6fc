#pragma once

#include <functional>

#include "core/config/AnimationData.h"
#include "core/config/CollectableType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace engine {
class RectTransform;
class UiImage;
} // namespace engine

namespace QuarrixSDKSlim {

// One pooled flying icon. Sent, it flies to a counter and credits its Value to the balance as it
// lands; received, it bursts around a counter and credits nothing. Either way it goes back to
// the pool at the end. An icon whose flight is stopped (a reset, or its object put away) never
// credits.
class CollectableUI : public engine::Cloneable<CollectableUI, engine::Behaviour> {
  public:
    engine::Ref<engine::UiImage> m_Image;
    eCollectableType m_CollectableType = eCollectableType::Coin;
    int Value = 0;
    std::function<void(CollectableUI&)> m_MoveCompleteCallback;
    // The sender that launched it, for a landing callback that carries nothing itself (a plain
    // function of the sender's class, which fits std::function without the heap).
    engine::Ref<engine::Behaviour> m_Sender;
    engine::Sequence m_AnimSequence;

    virtual eCollectableType CollectableType() const { return m_CollectableType; }
    engine::RectTransform& RectTransform() const;

    // Takes the source's place and size, unturned, unscaled and opaque, showing the type's sprite.
    void Initialize(const engine::RectTransform& i_Source, eCollectableType i_Type);
    // Flies to the target; i_CompleteMoveCallback runs after the landing's credit.
    void Send(const engine::RectTransform& i_Target, SendAnimData::eAnimMode i_AnimMode,
              const SendAnimData& i_AnimData, std::function<void(CollectableUI&)> i_CompleteMoveCallback);
    // The counter's decoration burst.
    void Receive(ReceiveAnimData::eAnimMode i_AnimMode, const ReceiveAnimData::BurstAnimData& i_AnimData);

    // Credits the value, goes back to the pool and tells the sender.
    virtual void OnSendComplete();
    // Goes back to the pool.
    virtual void OnReceiveComplete();
    virtual void SetRefs();
    void remapReferences(const engine::CloneMap& i_Map) override;

    // Icons flying to a counter now, over every sender.
    static int InFlightCount() { return s_InFlight; }
    bool IsFlying() const { return m_IsFlying; }

  protected:
    void onEnable() override {}
    void onDisable() override;

  private:
    void stop();
    void setFlying(bool i_Flying);

    bool m_IsFlying = false;
    inline static int s_InFlight = 0;
};

} // namespace QuarrixSDKSlim
