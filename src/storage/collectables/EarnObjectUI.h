#pragma once

#include <functional>

#include "core/config/EarnObjectUIAnimData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace engine {
class RectTransform;
}

namespace QuarrixSDKSlim {

// A legacy flying object: copies its source's place and size, then flies to its target.
class EarnObjectUI : public engine::Behaviour {
  public:
    std::function<void(EarnObjectUI&)> m_MoveCompleteCallback;
    engine::Sequence m_AnimSequence;

    engine::RectTransform& RectTransform() const;

    // With the Default settings of the HUD group's EarnObject.
    void Animate(const engine::RectTransform& i_Source, const engine::RectTransform& i_Target,
                 std::function<void(EarnObjectUI&)> i_Completion);
    void Animate(const engine::RectTransform& i_Source, const engine::RectTransform& i_Target,
                 eEarnObjectSpawnMode i_Mode, const EarnObjectUIAnimData& i_Settings,
                 std::function<void(EarnObjectUI&)> i_Completion);

    bool IsFlying() const { return m_IsFlying; }
    // Legacy coins flying now.
    static int InFlightCount() { return s_InFlight; }

  protected:
    void onDisable() override;
    // The landing; the base runs the move-complete handler.
    virtual void OnAnimComplete();
    void setFlying(bool i_Flying);

  private:
    bool m_IsFlying = false;
    inline static int s_InFlight = 0;
};

// A flying legacy coin: adds CoinCost to the stored coin balance when it lands, then goes back
// to the pool.
class EarnCoinUI : public engine::Cloneable<EarnCoinUI, EarnObjectUI> {
  public:
    int CoinCost = 0;

  protected:
    void OnAnimComplete() override;
};

} // namespace QuarrixSDKSlim
