#pragma once

#include <functional>
#include <string>

#include "core/config/AnimationData.h"
#include "core/config/CollectableType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class Text;
class UiImage;
} // namespace engine

namespace QuarrixSDKSlim {

class CollectableUI;
class CollectableUpdater;

// A screen widget that shows an amount and flies it, as icons, to the counter of its type (the
// level-completed buttons carry one). Each icon credits its share of the amount when it lands;
// the completion runs once, when the icons have brought the whole amount.
class CollectableSender : public engine::Behaviour {
  public:
    inline static const char* const k_TextChild = "Collectable Text";
    inline static const char* const k_TextFallbackChild = "Coin Text";
    inline static const char* const k_IconChild = "Collectable Icon";
    inline static const char* const k_IconFallbackChild = "Coin Icon";

    engine::Ref<engine::Text> m_CollectableText;
    engine::Ref<engine::UiImage> m_CollectableIcon;
    eCollectableType m_CollectableType = eCollectableType::Coin;
    eCollectableSendAnimType m_AnimType = eCollectableSendAnimType::Default;
    bool m_IsOverrideTarget = false;
    engine::Ref<CollectableUpdater> m_OverrideTarget;
    bool m_IsOverrideAnimData = false;
    SendAnimData m_OverrideAnimData;
    // The label counts down as icons leave.
    bool m_IsDecreaseSendAmount = false;
    // The label's authored text is a format with a {0} placeholder.
    bool m_IsUseTextFormat = false;
    bool m_IsHideBigNumbers = true;
    std::function<void()> m_SendCompleteCallback;
    int m_CollectableAmount = 0;
    int m_ReceivedCollectableAmount = 0;
    int m_SentCollectableAmount = 0;
    std::string m_TextFormat;
    bool m_IsHapticsCooldown = false;

    // The sender's own rectangle.
    engine::RectTransform& RectTransform() const;
    virtual eCollectableType CollectableType() const { return m_CollectableType; }
    // SendAnim[m_AnimType], falling back to Default.
    const SendAnimData& m_AnimData() const;

    // Finds the label and the icon by their child names.
    void SetRefs();
    // Sets the amount and shows it on the label.
    void Set(int i_CollectableAmount);
    // Sends the amount from the sender's icon; i_CompleteCallback runs once, when every icon has
    // landed. A send while icons of an earlier one still fly takes over the totals.
    void Send(std::function<void()> i_CompleteCallback);
    // The same from another rectangle.
    void Send(engine::RectTransform& i_SpawnRect, std::function<void()> i_CompleteCallback);
    // Sends from the icon without a completion, while the game runs (authoring aid).
    void sendTest();

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    // The reset stops the launches still to come along with the flights.
    void OnGameReset();
    engine::Coroutine sendSequence(engine::Ref<engine::RectTransform> i_Spawn,
                                   engine::Ref<engine::RectTransform> i_Target, SendAnimData i_Settings);
    void OnMoveComplete(CollectableUI& i_Icon);
    // An icon's landing, passed on to the sender that launched it.
    static void IconLanded(CollectableUI& i_Icon);
    void showAmount(int i_Amount);

    // The latest send's completion has come (it comes once).
    bool m_IsSendComplete = false;
};

} // namespace QuarrixSDKSlim
