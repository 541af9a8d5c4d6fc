#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTexture.h"
#include "ui/buttons/ButtonMaterial.h"
#include "ui/buttons/ExtendedButtonTypes.h"

namespace QuarrixSDKSlim {

// A part of an extended button (an icon, a label) that follows the button's normal or disabled
// state by multiplying or setting its colours, or by swapping its sprite.
class ExtendedButtonModuleBehaviour
    : public engine::Cloneable<ExtendedButtonModuleBehaviour, engine::Behaviour> {
  public:
    using ColorBlock = engine::Button::ColorBlock;
    // Sprites per state; an empty sprite shows the authored one.
    struct SpriteState {
        engine::Sprite highlightedSprite;
        engine::Sprite pressedSprite;
        engine::Sprite selectedSprite;
        engine::Sprite disabledSprite;
    };

    void remapReferences(const engine::CloneMap& i_Map) override;

    // The button hands down its material and colour states (each kept when the module has its own).
    void SetData(const std::shared_ptr<ButtonMaterial>& i_Material, const ColorBlock& i_ColorStates);
    void SetState(eButtonState i_State);

    // Own colour states are only worth editing when they are used.
    bool m_ShowColorStates() const {
        return !m_CopyColorStatesFromParent && m_Type != eExtendedButtonModuleType::SpriteSwap;
    }

    eButtonState m_CurrState = eButtonState::Normal;
    eExtendedButtonModuleType m_Type = eExtendedButtonModuleType::ColorMultiply;
    bool m_CopyColorStatesFromParent = true;
    ColorBlock m_ColorStates;
    SpriteState m_SpriteState;
    bool m_CopyImageMaterialFromParent = true;
    engine::Ref<engine::UiImage> m_Image;
    engine::Color m_ImageOriginalColor{1.0f};
    engine::Sprite m_ImageOriginalSprite;
    engine::Ref<engine::Text> m_Text;
    engine::Color m_TextOriginalColor{1.0f};
    std::vector<engine::Ref<engine::Text>> m_TextsRich;
    std::vector<engine::Color> m_TextsRichOriginalColor;
};

} // namespace QuarrixSDKSlim
