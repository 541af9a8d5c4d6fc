#include "ui/buttons/ButtonMaterial.h"

#include <algorithm>

namespace QuarrixSDKSlim {

std::shared_ptr<ButtonMaterial> ButtonMaterial::Copy() const {
    auto copy = std::make_shared<ButtonMaterial>();
    copy->Name = Name;
    copy->m_Floats = m_Floats;
    return copy;
}

void ButtonMaterial::Use(engine::Graphic& i_Graphic) {
    if (!IsUsedBy(i_Graphic)) m_Users.emplace_back(&i_Graphic);
    i_Graphic.setDesaturation(GetFloat(k_Desaturate));
}

bool ButtonMaterial::IsUsedBy(const engine::Graphic& i_Graphic) const {
    return std::any_of(m_Users.begin(), m_Users.end(),
                       [&](const engine::Ref<engine::Graphic>& user) { return user.get() == &i_Graphic; });
}

void ButtonMaterial::SetFloat(const std::string& i_Name, float i_Value) {
    m_Floats[i_Name] = i_Value;
    if (i_Name != k_Desaturate) return;
    // Graphics destroyed since are dropped on the way.
    std::erase_if(m_Users, [](const engine::Ref<engine::Graphic>& user) { return !user; });
    for (const engine::Ref<engine::Graphic>& user : m_Users)
        user->setDesaturation(i_Value);
}

float ButtonMaterial::GetFloat(const std::string& i_Name) const {
    auto it = m_Floats.find(i_Name);
    return it == m_Floats.end() ? 0.0f : it->second;
}

} // namespace QuarrixSDKSlim
