#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class Text;
class UiImage;
} // namespace engine

namespace glidepath {
class Scaler;
}

namespace QuarrixSDKSlim {

// The legacy coin counter widget: a number, an icon that pops, and the point coins aim at.
class CoinContainer : public engine::Behaviour {
  public:
    inline static const char* const k_CoinTextChild = "CoinText";
    inline static const char* const k_CoinIconChild = "CoinIcon";
    inline static const char* const k_CoinMoveTargetChild = "CoinMoveTarget";

    engine::Ref<engine::Text> m_CoinText;
    engine::Ref<engine::UiImage> m_CoinIcon;
    engine::Ref<engine::RectTransform> m_CoinMoveTarget;
    engine::Ref<glidepath::Scaler> m_TextScaler;
    engine::Ref<glidepath::Scaler> m_IconScaler;
    bool m_IsUseTextFormat = false;
    std::string m_TextFormat;

    engine::RectTransform* CoinMoveTarget() const { return m_CoinMoveTarget.get(); }

    virtual void SetRefs();
    // Shows the plain number (or the authored format filled with it); pops the icon when asked.
    virtual void SetCoins(int i_Value, bool i_PopAnim);

  protected:
    void onEnable() override {}
    void onDisable() override {}
};

// The coin counter: shows the stored coin balance and follows every change of it.
class CoinUpdater : public CoinContainer {
  public:
    bool AutoPopAnimation = true;

    void CoinsChanged(int i_Value);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    bool m_IsListeningToCollectables = false;
};

} // namespace QuarrixSDKSlim
