/*
 * Declares the pooled earn message: ShowMessage is the entry point and stores the amount and type
 * that the particle step reads later, while the animation runs on from a stored sequence.
 */
#pragma once

#include <string>

#include "core/config/AnimationData.h"
#include "core/config/CollectableType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace engine {
class CanvasGroup;
class ParticleSystem;
class Text;
class UiImage;
} // namespace engine

namespace QuarrixSDKSlim {

// A pooled "+25" that rises and fades where something was earned, with an optional puff of
// particles, then goes back to the pool.
class CollectableEarnMessage : public engine::Cloneable<CollectableEarnMessage, engine::Behaviour> {
  public:
    inline static const char* const k_PanelChild = "Background";
    inline static const char* const k_TextChild = "Text";
    inline static const char* const k_IconChild = "Icon";
    inline static const char* const k_ParticlesChild = "Earn Particles";
    // Used when m_IsUseTextFormat is off; 25 gives "+25", and big numbers are written out in full.
    inline static const char* const k_DefaultFormat = "+{0}";

    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    engine::Ref<engine::UiImage> m_Panel;
    engine::Ref<engine::Text> m_Text;
    engine::Ref<engine::UiImage> m_Icon;
    engine::Ref<engine::ParticleSystem> m_EarnParticles;
    bool m_IsUseTextFormat = true;
    // Has an effect only together with m_IsUseTextFormat.
    bool m_IsHideBigNumbers = true;
    // Held as a float for the division by the particles' ItemCost.
    float m_EarnAmount = 0.0f;
    engine::Vec3 m_SpawnPosition{0.0f};
    eCollectableEarnMessageAnimType m_AnimType = eCollectableEarnMessageAnimType::Default;
    eCollectableType m_CollectableType = eCollectableType::Coin;
    // The label's authored text with its "{0}", taken at the first formatted showing; a text set
    // beforehand is used instead.
    std::string m_TextFormat;
    // Kept so that a new showing or onDisable can kill the running animation.
    engine::Sequence m_AnimSequence;

    void SetRefs();
    void remapReferences(const engine::CloneMap& i_Map) override;
    void ShowMessage(eCollectableType i_Type, int i_Amount, eCollectableEarnMessageAnimType i_AnimType,
                     engine::Vec3 i_Position);

  protected:
    void onDisable() override;

  private:
    void simpleText(const EarnMessageAnimData& i_Settings);
    void spawnParticles(const EarnMessageAnimData& i_Settings);
};

} // namespace QuarrixSDKSlim
