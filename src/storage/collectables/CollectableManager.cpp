/*
 * Routes requests for flying collectables and earn messages to the objects that carry them out.
 * The wiring step finds the HUD, its sender and a default counter per collectable type.
 * SendCollectables then turns a world point into overlay pixels for the sender, and
 * ShowEarnMessage takes a message from the pool onto the world canvas. A request that lacks the
 * sender, camera, canvas or pool it needs ends without effect.
 */
#include "storage/collectables/CollectableManager.h"

#include "core/utils/PoolManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSpace.h"
#include "storage/collectables/CollectableEarnMessage.h"
#include "storage/collectables/CollectableUpdater.h"
#include "storage/collectables/UniversalCollectableSender.h"
#include "ui/hud/HUDManager.h"

namespace QuarrixSDKSlim {

namespace {
constexpr const char* k_SenderChild = "Collectable Sender";
}

CollectableUpdater* CollectableManager::DefaultCollectableTarget(eCollectableType i_Type) const {
    auto it = m_DefaultCollectableTargetDictionary.find(i_Type);
    return it == m_DefaultCollectableTargetDictionary.end() ? nullptr : it->second.get();
}

void CollectableManager::SendCollectables(eCollectableType i_CollectableType, int i_SendAmount,
                                          eCollectableSendAnimType i_AnimType, engine::Vec3 i_Position,
                                          bool i_IsScreenSpace) {
    engine::Vec2 point(i_Position);
    // A screen-space position is already in overlay pixels, so its x and y are used as they are. A
    // world point goes through the main camera to window pixels and from there to overlay pixels;
    // without that camera nothing is sent.
    if (!i_IsScreenSpace) {
        engine::Camera* camera = engine::Camera::main(gameObject().scene());
        if (!camera) return;
        point = engine::UiSpace::windowToOverlay(engine::Vec2(camera->worldToScreenPoint(i_Position)));
    }
    if (m_CollectableSender)
        m_CollectableSender->Send(i_CollectableType, i_SendAmount, i_AnimType, point, nullptr);
}

void CollectableManager::ShowEarnMessage(eCollectableType i_CollectableType, int i_EarnAmount,
                                         eCollectableEarnMessageAnimType i_AnimType,
                                         engine::Vec3 i_Position) {
    // Checked before Dequeue, so that no message leaves the pool without a canvas to put it on.
    if (glidepath::PoolManager::IsInstanceNull() || !m_WorldCanvas) return;
    engine::Ref<engine::GameObject> object =
        glidepath::PoolManager::Instance().Dequeue(ePoolType::CollectableEarnMessage);
    CollectableEarnMessage* message = object ? object->getComponent<CollectableEarnMessage>() : nullptr;
    if (!message) return;
    // Parented before ShowMessage, which sets the world position and scale; changing the parent
    // afterwards without keeping the world placement could move the message.
    message->transform().setParent(&m_WorldCanvas->transform(), false);
    message->ShowMessage(i_CollectableType, i_EarnAmount, i_AnimType, i_Position);
}

void CollectableManager::SetRefs() {
    m_WorldCanvas = gameObject().getComponent<engine::Canvas>();
    if (m_WorldCanvas)
        if (engine::Camera* camera = engine::Camera::main(gameObject().scene()))
            m_WorldCanvas->setCamera(*camera);
    engine::Transform* parent = transform().parent();
    if (!parent) return;
    SetRefsUnder(parent->gameObject());
}

void CollectableManager::SetRefsUnder(engine::GameObject& i_Parent) {
    // Without a HUD below the parent the earlier canvas and sender stay; with one, a missing
    // sender child clears the sender.
    if (glidepath::HUDManager* hud = i_Parent.getComponentInChildren<glidepath::HUDManager>(true)) {
        m_HUDCanvas = hud->gameObject().getComponent<engine::Canvas>();
        engine::GameObject* sender = hud->gameObject().findDeep(k_SenderChild);
        m_CollectableSender = sender ? sender->getComponent<UniversalCollectableSender>() : nullptr;
    }
    std::vector<CollectableUpdater*> counters;
    if (m_IsOverrideCollectableParent && m_DefaultCollectableParent)
        counters = m_DefaultCollectableParent->getComponentsInChildren<CollectableUpdater>(true);
    else if (m_HUDCanvas)
        counters = m_HUDCanvas->gameObject().getComponentsInChildren<CollectableUpdater>(false);
    // Cleared even when no counter was found, so a second wiring leaves none of the first one's
    // counters behind.
    m_DefaultCollectableTargetDictionary.clear();
    // The first counter of a type in hierarchy order is its default.
    for (CollectableUpdater* counter : counters)
        m_DefaultCollectableTargetDictionary.emplace(counter->CollectableType(),
                                                     engine::Ref<CollectableUpdater>(*counter));
}

} // namespace QuarrixSDKSlim
