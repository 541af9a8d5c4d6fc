/*
 * Drives a counter label: it looks up the widgets by child name, turns a number into text and
 * restarts the icon's pop animation. SetRefs fills the references that SetCollectableValue then
 * uses, and an unset reference just drops its part of the update. The two formatting functions are
 * static and hold no state, so the earn message and the sender build their texts with them too.
 */
#include "storage/collectables/CollectableContainer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "world/Scaler.h"

namespace QuarrixSDKSlim {

namespace {

engine::GameObject* childOr(engine::GameObject& i_Root, const char* i_Name, const char* i_Fallback) {
    engine::GameObject* found = i_Root.findDeep(i_Name);
    return found ? found : i_Root.findDeep(i_Fallback);
}

// i_Value with up to i_Decimals decimals, rounded half away from zero, trailing zeros dropped.
std::string shortDecimal(double i_Value, int i_Decimals) {
    const double scale = std::pow(10.0, i_Decimals);
    const long long scaled = std::llround(i_Value * scale);
    const long long whole = scaled / static_cast<long long>(scale);
    long long fraction = std::llabs(scaled % static_cast<long long>(scale));
    std::string text = std::to_string(whole);
    if (fraction == 0) return text;
    std::string digits = std::to_string(fraction);
    // The remainder has lost its leading zeros and needs them back before the trailing ones go:
    // 12.05 with 2 decimals gives scaled 1205, whole 12 and fraction 5, padded to "05"; unpadded
    // it would read 12.5.
    digits.insert(0, std::size_t(i_Decimals) - digits.size(), '0');
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    text += '.';
    text += digits;
    return text;
}

} // namespace

void CollectableContainer::SetRefs() {
    if (engine::GameObject* text = childOr(gameObject(), k_TextChild, k_TextFallbackChild)) {
        m_CollectableText = text->getComponent<engine::Text>();
        m_TextScaler = text->getComponent<glidepath::Scaler>();
    }
    if (engine::GameObject* icon = childOr(gameObject(), k_IconChild, k_IconFallbackChild)) {
        m_CollectableIcon = icon->getComponent<engine::UiImage>();
        m_IconScaler = icon->getComponent<glidepath::Scaler>();
    }
    if (engine::GameObject* target = childOr(gameObject(), k_MoveTargetChild, k_MoveTargetFallbackChild))
        m_MoveTarget = target->getComponent<engine::RectTransform>();
}

std::string CollectableContainer::hideBigNumber(int i_Num) {
    const double n = i_Num;
    std::string text;
    // The largest range is tested first, and one decimal goes once three digits stand before the
    // point: 123,456 becomes 123.456 and then 123.5k, while 12,340 keeps two as 12.34k.
    if (i_Num >= 100'000'000)
        text = shortDecimal(n / 1'000'000.0, 1) + "M";
    else if (i_Num >= 1'000'000)
        text = shortDecimal(n / 1'000'000.0, 2) + "M";
    else if (i_Num >= 100'000)
        text = shortDecimal(n / 1'000.0, 1) + "k";
    else if (i_Num >= 10'000)
        text = shortDecimal(n / 1'000.0, 2) + "k";
    else
        text = std::to_string(i_Num);
    return text;
}

std::string CollectableContainer::fillFormat(const std::string& i_Format, const std::string& i_Value) {
    static const std::string placeholder = "{0}";
    std::string text;
    std::size_t from = 0;
    for (std::size_t at = i_Format.find(placeholder); at != std::string::npos;
         at = i_Format.find(placeholder, from)) {
        text.append(i_Format, from, at - from);
        text += i_Value;
        // The search resumes after the placeholder in the format, so a "{0}" inside the inserted
        // value is not expanded again.
        from = at + placeholder.size();
    }
    text.append(i_Format, from, std::string::npos);
    return text;
}

void CollectableContainer::SetCollectableValue(int i_Value, bool i_PopAnim) {
    if (m_CollectableText) {
        if (!m_IsUseTextFormat) {
            m_CollectableText->setText(std::to_string(i_Value));
        } else {
            // Must come before the first setText, which overwrites the placeholder: a label "x{0}"
            // shown with 25 reads "x25", and later numbers need the saved "x{0}".
            if (m_TextFormat.empty()) m_TextFormat = m_CollectableText->text();
            m_CollectableText->setText(fillFormat(
                m_TextFormat, m_IsHideBigNumbers ? hideBigNumber(i_Value) : std::to_string(i_Value)));
        }
    }
    if (i_PopAnim && m_IconScaler) {
        // Restarted from its beginning, so quick changes pop every time.
        m_IconScaler->StopAnimation();
        m_IconScaler->StartAnimation();
    }
}

} // namespace QuarrixSDKSlim
