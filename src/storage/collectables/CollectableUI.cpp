#include "storage/collectables/CollectableUI.h"

#include "core/utils/PoolManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "storage/StorageManager.h"
#include "storage/collectables/CollectableFlight.h"
#include "storage/collectables/CollectableSettings.h"

namespace QuarrixSDKSlim {

namespace {

// An icon's opacity for a value tween, without a std::function.
struct ImageAlphaAccess {
    engine::Ref<engine::UiImage> image;
    float get() const { return image ? image->color().a : 0.0f; }
    void set(const float& i_Alpha) const {
        if (image) image->setAlpha(i_Alpha);
    }
};

} // namespace

engine::RectTransform& CollectableUI::RectTransform() const {
    return engine::RectTransform::of(gameObject());
}

void CollectableUI::remapReferences(const engine::CloneMap& i_Map) {
    m_Image = i_Map.map(m_Image);
}

void CollectableUI::SetRefs() {
    m_Image = gameObject().getComponent<engine::UiImage>();
}

void CollectableUI::setFlying(bool i_Flying) {
    if (m_IsFlying == i_Flying) return;
    m_IsFlying = i_Flying;
    s_InFlight += i_Flying ? 1 : -1;
}

void CollectableUI::stop() {
    m_AnimSequence.kill();
    engine::TweenManager::kill(gameObject());
    setFlying(false);
}

void CollectableUI::onDisable() {
    // Put away mid-flight (the reset takes every pooled object back): the landing never comes.
    stop();
}

void CollectableUI::Initialize(const engine::RectTransform& i_Source, eCollectableType i_Type) {
    stop();
    engine::RectTransform& rect = RectTransform();
    rect.setSizeDelta(i_Source.size());
    transform().setPosition(i_Source.transform().position());
    transform().setLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform().setLocalScale(engine::Vec3(1.0f));
    if (!m_Image) SetRefs();
    m_CollectableType = i_Type;
    if (m_Image) {
        engine::Color c = m_Image->color();
        c.a = 1.0f;
        m_Image->setColor(c);
        ApplyCollectableSprite(*m_Image, i_Type);
    }
}

void CollectableUI::Send(const engine::RectTransform& i_Target, SendAnimData::eAnimMode i_AnimMode,
                         const SendAnimData& i_AnimData,
                         std::function<void(CollectableUI&)> i_CompleteMoveCallback) {
    m_MoveCompleteCallback = std::move(i_CompleteMoveCallback);
    m_AnimSequence.kill();
    engine::RectTransform& rect = RectTransform();
    if (i_AnimMode == SendAnimData::eAnimMode::Linear)
        m_AnimSequence = flight::linear(rect, i_Target, i_AnimData.LinearAnimMode,
                                        i_AnimData.LinearAnimMode.InitialMoveEase);
    else if (i_AnimMode == SendAnimData::eAnimMode::Burst)
        m_AnimSequence = flight::burst(rect, i_Target, i_AnimData.BurstAnimMode);
    else
        return;
    // The sequence targets this icon's object and is killed when the icon is disabled or its
    // object goes, so it never runs past the icon: `this` does, and fits std::function in place.
    m_AnimSequence.onComplete([this] { OnSendComplete(); });
    setFlying(true);
}

void CollectableUI::OnSendComplete() {
    setFlying(false);
    if (!glidepath::StorageManager::IsInstanceNull() && HasCollectableBalance(m_CollectableType)) {
        glidepath::StorageManager& storage = glidepath::StorageManager::Instance();
        storage.SetCollectable(m_CollectableType, storage.GetCollectable(m_CollectableType) + Value);
    }
    // Taken before the pool deactivates the icon, and run after it is back.
    std::function<void(CollectableUI&)> callback = std::move(m_MoveCompleteCallback);
    m_MoveCompleteCallback = nullptr;
    if (!glidepath::PoolManager::IsInstanceNull())
        glidepath::PoolManager::Instance().Queue(ePoolType::CollectableUI,
                                                 engine::Ref<engine::GameObject>(gameObject()));
    if (callback) callback(*this);
}

void CollectableUI::Receive(ReceiveAnimData::eAnimMode i_AnimMode,
                            const ReceiveAnimData::BurstAnimData& i_AnimData) {
    if (i_AnimMode != ReceiveAnimData::eAnimMode::Burst) return;
    m_AnimSequence.kill();
    engine::RectTransform& rect = RectTransform();
    const engine::Vec2 offset = flight::burstOffset(i_AnimData);
    const ReceiveAnimData::BurstAnimData& d = i_AnimData;
    // Scale, fade and turn run beside the drift as children of the sequence, each taking its
    // start value when the burst begins.
    engine::Sequence s = engine::tween::sequence();
    s.append(flight::moveAnchoredBy(rect, offset, d.MoveDuration, d.MoveEase));
    if (d.IsScale)
        s.join(
            engine::tween::scale(transform(), engine::Vec3(d.FinalScale, d.FinalScale, 1.0f), d.MoveDuration)
                .setEase(d.ScaleEase));
    if (d.IsFade && m_Image)
        s.join(flight::valueTween<float>(ImageAlphaAccess{m_Image}, d.FinalFadeValue, d.MoveDuration)
                   .setEase(d.FadeEase)
                   .setTarget(gameObject()));
    const float turn = engine::Random::range(-d.RotateOffsetMax, d.RotateOffsetMax);
    if (d.IsRotate)
        s.join(engine::tween::rotateLocal(transform(), engine::Vec3(0.0f, 0.0f, turn), d.MoveDuration)
                   .setEase(d.RotateEase)
                   .setRelative());
    s.setTarget(gameObject());
    // As in Send: the sequence never runs past this icon.
    s.onComplete([this] { OnReceiveComplete(); });
    m_AnimSequence = s;
}

void CollectableUI::OnReceiveComplete() {
    if (!glidepath::PoolManager::IsInstanceNull())
        glidepath::PoolManager::Instance().Queue(ePoolType::CollectableUI,
                                                 engine::Ref<engine::GameObject>(gameObject()));
}

} // namespace QuarrixSDKSlim
