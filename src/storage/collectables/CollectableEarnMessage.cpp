/*
 * Fills and animates a floating message for an earned amount. ShowMessage looks up the settings,
 * places the message, sets icon and text, and lets simpleText build one sequence of three phases:
 * appear, move, disappear. Scale and opacity run as separate tweens started from callbacks in that
 * sequence, and the particles start from another callback. On completion the object is queued back
 * into the pool, so the same instance can show again with other values. Callbacks hold Refs and
 * copied settings because they run after the call has returned.
 */
#include "storage/collectables/CollectableEarnMessage.h"

#include <algorithm>
#include <cmath>

#include "core/utils/PoolManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "storage/collectables/CollectableContainer.h"
#include "storage/collectables/CollectableSettings.h"

namespace QuarrixSDKSlim {

// Points the references at the clone's own children through the map. A Ref to a child added to the
// class needs its line here too, or a clone would go on using the source's widget.
void CollectableEarnMessage::remapReferences(const engine::CloneMap& i_Map) {
    m_CanvasGroup = i_Map.map(m_CanvasGroup);
    m_Panel = i_Map.map(m_Panel);
    m_Text = i_Map.map(m_Text);
    m_Icon = i_Map.map(m_Icon);
    m_EarnParticles = i_Map.map(m_EarnParticles);
}

void CollectableEarnMessage::SetRefs() {
    m_CanvasGroup = gameObject().getComponentInChildren<engine::CanvasGroup>(true);
    auto find = [this](const char* i_Name) { return gameObject().findDeep(i_Name); };
    if (engine::GameObject* panel = find(k_PanelChild)) m_Panel = panel->getComponent<engine::UiImage>();
    if (engine::GameObject* text = find(k_TextChild)) m_Text = text->getComponent<engine::Text>();
    if (engine::GameObject* icon = find(k_IconChild)) m_Icon = icon->getComponent<engine::UiImage>();
    if (engine::GameObject* particles = find(k_ParticlesChild))
        m_EarnParticles = particles->getComponent<engine::ParticleSystem>();
}

// Killing the sequence alone is not enough: the opacity tween started by a phase callback runs
// outside it and is tied to this object as its target.
void CollectableEarnMessage::onDisable() {
    m_AnimSequence.kill();
    engine::TweenManager::kill(gameObject());
}

void CollectableEarnMessage::ShowMessage(eCollectableType i_Type, int i_Amount,
                                         eCollectableEarnMessageAnimType i_AnimType,
                                         engine::Vec3 i_Position) {
    const EarnMessageAnimData& settings = CollectableAnimationData().GetEarnMessageAnim(i_AnimType);
    m_AnimType = i_AnimType;
    m_CollectableType = i_Type;
    m_EarnAmount = float(i_Amount);
    m_SpawnPosition = i_Position;
    // The size multiplier goes on the canvas group's transform and the animated scale on the
    // message's own, so the two multiply when the group sits on a child. The zero scale hides the
    // message until the sequence's start callback sets StartScale.
    if (m_CanvasGroup) m_CanvasGroup->transform().setLocalScale(engine::Vec3(settings.SizeMultiplier));
    transform().setLocalScale(engine::Vec3(0.0f));
    transform().setPosition(i_Position);
    if (m_Icon) ApplyCollectableSprite(*m_Icon, i_Type);
    if (settings.isSimpleText()) simpleText(settings);
    if (m_Text) {
        if (m_IsUseTextFormat) {
            // Taken once per instance, before setText replaces the placeholder; a reused message
            // must not take "+25" for its format.
            if (m_TextFormat.empty()) m_TextFormat = m_Text->text();
            const std::string value =
                m_IsHideBigNumbers ? CollectableContainer::hideBigNumber(i_Amount) : std::to_string(i_Amount);
            m_Text->setText(CollectableContainer::fillFormat(m_TextFormat, value));
        } else {
            m_Text->setText(CollectableContainer::fillFormat(k_DefaultFormat, std::to_string(i_Amount)));
        }
    }
}

void CollectableEarnMessage::simpleText(const EarnMessageAnimData& i_Settings) {
    const EarnMessageAnimData::SimpleTextAnimData& d = i_Settings.SimpleTextAnimMode;
    if (m_Panel) {
        m_Panel->gameObject().setActive(d.IsShowPanel);
        if (d.IsShowPanel) m_Panel->setColor(d.PanelColor);
    }
    if (!d.IsShowPanel) {
        if (m_Text) m_Text->gameObject().setActive(d.IsShowText);
        if (m_Icon) m_Icon->gameObject().setActive(d.IsShowText);
    }
    // A reused instance may still have tweens from its last showing, and two sets would both drive
    // scale, opacity and height.
    m_AnimSequence.kill();
    engine::TweenManager::kill(gameObject());
    engine::Ref<CollectableEarnMessage> self(*this);
    engine::Ref<engine::CanvasGroup> group = m_CanvasGroup;
    // One phase: scale and opacity start together with the rise and run alongside it.
    auto phase = [&](engine::Sequence& s, float i_Scale, float i_Fade, float i_Offset, float i_Duration,
                     engine::Ease i_Ease) {
        // Creating these tweens in a callback lets them begin when the sequence reaches the phase,
        // from the scale and opacity the phase before has left.
        s.appendCallback([self, group, i_Scale, i_Fade, i_Duration, i_Ease] {
            if (!self) return;
            engine::tween::scale(self->transform(), i_Scale, i_Duration).setEase(i_Ease);
            if (group)
                engine::tween::to([group] { return group ? group->alpha() : 0.0f; },
                                  [group](const float& a) {
                                      if (group) group->setAlpha(a);
                                  },
                                  i_Fade, i_Duration)
                    .setEase(i_Ease)
                    .setTarget(self->gameObject());
        });
        // Only the rise is appended, so its duration sets the phase's length. It is relative: from
        // y 2 with StartOffset -0.5 and AppearOffset 1, the message starts at 1.5 and ends the
        // first phase at 2.5.
        s.append(engine::tween::moveY(transform(), i_Offset, i_Duration).setRelative().setEase(i_Ease));
    };
    engine::Sequence s = engine::tween::sequence();
    s.onStart([self, group, d] {
        if (!self) return;
        if (group) group->setAlpha(d.StartFade);
        self->transform().setLocalScale(engine::Vec3(d.StartScale));
        self->transform().setPosition(self->transform().position() + engine::Vec3(0.0f, d.StartOffset, 0.0f));
    });
    const EarnMessageAnimData settings = i_Settings;
    s.appendCallback([self, settings] {
        if (self && settings.IsSpawnParticles) self->spawnParticles(settings);
    });
    phase(s, d.AppearScale, d.AppearFade, d.AppearOffset, d.AppearDuration, d.AppearEase);
    phase(s, d.MoveScale, d.MoveFade, d.MoveOffset, d.MoveDuration, d.MoveEase);
    phase(s, d.DisappearScale, d.DisappearFade, d.DisappearOffset, d.DisappearDuration, d.DisappearEase);
    s.setTarget(gameObject());
    s.onComplete([self] {
        if (self && !glidepath::PoolManager::IsInstanceNull())
            glidepath::PoolManager::Instance().Queue(ePoolType::CollectableEarnMessage,
                                                     engine::Ref<engine::GameObject>(self->gameObject()));
    });
    m_AnimSequence = s;
}

void CollectableEarnMessage::spawnParticles(const EarnMessageAnimData& i_Settings) {
    if (!m_EarnParticles) return;
    // The emission runs after SpawnDelay, so it works on copies taken now and not on the message's
    // fields, which another ShowMessage overwrites.
    engine::Ref<engine::ParticleSystem> particles = m_EarnParticles;
    const EarnMessageAnimData::ParticlesData p = i_Settings.Particles;
    const engine::Vec3 typeSize = CollectableDataOf(m_CollectableType).ParticlesSize;
    const float earn = m_EarnAmount;
    auto emit = [particles, p, typeSize, earn] {
        if (!particles) return;
        particles->startLifetime = engine::FloatRange(p.ParticlesLifetime.x, p.ParticlesLifetime.y);
        // One size per emission; the type's factor is the same on every axis here.
        const float s = engine::Random::range(p.ParticlesSize.x, p.ParticlesSize.y);
        particles->startSize = engine::FloatRange(s * typeSize.x);
        particles->startSpeed = engine::FloatRange(p.Speed.x, p.Speed.y);
        particles->transform().setLocalPosition(p.SpawnParticlesOffset);
        particles->angle = p.SpawnConeAngle;
        particles->radius = p.SpawnConeRadius;
        // Upwards in the world, whatever the message's turn.
        particles->transform().setRotation(engine::fromEuler(-90.0f, 0.0f, 0.0f));
        // One particle stands for ItemCost earned, within 1 and MaxAmount: at a cost of 10 and a
        // maximum of 20, 25 earned gives floor(2.5) = 2, and 5 earned gives 0, raised to 1. A cost
        // of 0 or less gives 1.
        const float whole = p.ItemCost > 0.0f ? std::floor(earn / p.ItemCost) : 1.0f;
        // std::clamp needs its low bound not above its high one, so a MaxAmount below 1 is lifted
        // to 1.
        const int count = int(std::clamp(whole, 1.0f, std::max(1.0f, p.MaxAmount)));
        particles->emit(count);
    };
    engine::tween::delayedCall(gameObject(), p.SpawnDelay, emit, true);
}

} // namespace QuarrixSDKSlim
