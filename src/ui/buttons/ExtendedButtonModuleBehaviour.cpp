#include "ui/buttons/ExtendedButtonModuleBehaviour.h"

namespace QuarrixSDKSlim {

void ExtendedButtonModuleBehaviour::remapReferences(const engine::CloneMap& i_Map) {
    Cloneable::remapReferences(i_Map);
    m_Image = i_Map.map(m_Image);
    m_Text = i_Map.map(m_Text);
    for (engine::Ref<engine::Text>& text : m_TextsRich)
        text = i_Map.map(text);
}

void ExtendedButtonModuleBehaviour::SetData(const std::shared_ptr<ButtonMaterial>& i_Material,
                                            const ColorBlock& i_ColorStates) {
    if (engine::UiImage* image = m_Image.get(); image && m_CopyImageMaterialFromParent && i_Material)
        i_Material->Use(*image);
    if (m_CopyColorStatesFromParent) m_ColorStates = i_ColorStates;
}

void ExtendedButtonModuleBehaviour::SetState(eButtonState i_State) {
    engine::UiImage* image = m_Image.get();
    engine::Text* text = m_Text.get();
    m_TextsRichOriginalColor.resize(m_TextsRich.size(), engine::Color(1.0f));
    // The authored look is whatever the parts show while the button is normal.
    if (m_CurrState == eButtonState::Normal) {
        if (image) {
            m_ImageOriginalColor = image->color();
            m_ImageOriginalSprite = image->sprite();
        }
        if (text) m_TextOriginalColor = text->color();
        for (std::size_t i = 0; i < m_TextsRich.size(); ++i)
            if (m_TextsRich[i]) m_TextsRichOriginalColor[i] = m_TextsRich[i]->color();
    }
    const bool disabled = i_State == eButtonState::Disabled;
    switch (m_Type) {
    case eExtendedButtonModuleType::ColorMultiply: {
        const engine::Color tint = disabled ? m_ColorStates.disabled : engine::Color(1.0f);
        if (image) image->setColor(m_ImageOriginalColor * tint);
        if (text) text->setColor(m_TextOriginalColor * tint);
        for (std::size_t i = 0; i < m_TextsRich.size(); ++i)
            if (m_TextsRich[i]) m_TextsRich[i]->setColor(m_TextsRichOriginalColor[i] * tint);
        break;
    }
    case eExtendedButtonModuleType::ColorSet: {
        const engine::Color colour = disabled ? m_ColorStates.disabled : m_ColorStates.normal;
        if (image) image->setColor(colour);
        if (text) text->setColor(colour);
        for (const engine::Ref<engine::Text>& rich : m_TextsRich)
            if (rich) rich->setColor(colour);
        break;
    }
    case eExtendedButtonModuleType::SpriteSwap:
        if (image) image->setSprite(disabled ? m_SpriteState.disabledSprite : m_ImageOriginalSprite);
        break;
    }
    m_CurrState = i_State;
}

} // namespace QuarrixSDKSlim
