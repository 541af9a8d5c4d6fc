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

// A counter widget: a number, an icon that pops, and the point flying icons aim at.
class CollectableContainer : public engine::Behaviour {
  public:
    inline static const char* const k_TextChild = "Collectable Text";
    inline static const char* const k_TextFallbackChild = "CoinText";
    inline static const char* const k_IconChild = "Collectable Icon";
    inline static const char* const k_IconFallbackChild = "CoinIcon";
    inline static const char* const k_MoveTargetChild = "Collectable Move Target";
    inline static const char* const k_MoveTargetFallbackChild = "CoinMoveTarget";

    engine::Ref<engine::Text> m_CollectableText;
    engine::Ref<engine::UiImage> m_CollectableIcon;
    engine::Ref<engine::RectTransform> m_MoveTarget;
    engine::Ref<glidepath::Scaler> m_TextScaler;
    engine::Ref<glidepath::Scaler> m_IconScaler;
    bool m_IsUseTextFormat = false;
    bool m_IsHideBigNumbers = true;
    // The label's authored text, taken the first time a number is shown with a format.
    std::string m_TextFormat;

    engine::RectTransform* MoveTarget() const { return m_MoveTarget.get(); }

    // Finds the label, the icon and the move target by child name, and the scalers on them.
    virtual void SetRefs();
    // Shows a number; pops the icon when asked.
    virtual void SetCollectableValue(int i_Value, bool i_PopAnim);

    // The short form of a number: 12.34k, 123.5k, 2.5M; below 10,000 (negatives included) plain.
    // Always with "." as the decimal mark.
    static std::string hideBigNumber(int i_Num);
    // i_Format with every "{0}" replaced by i_Value.
    static std::string fillFormat(const std::string& i_Format, const std::string& i_Value);

  protected:
    void onEnable() override {}
    void onDisable() override {}
};

} // namespace QuarrixSDKSlim
