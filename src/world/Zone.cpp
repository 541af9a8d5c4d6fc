/*
 * Answers a player collider's entry by boosting the plane, changing its model, hiding the listed
 * objects, playing the burst and sending a haptic. Without a plane instance none of this happens.
 * The listed objects come back on enabling and on a game reset heard while enabled.
 */
#include "world/Zone.h"

#include "core/GameManagerBase.h"
#include "core/Managers.h"
#include "core/config/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "plane/PlaneMovement.h"

namespace glidepath {

void Zone::onEnable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.subscribe(this, &Zone::OnGameReset);
    OnGameReset();
}

void Zone::onDisable() {
    QuarrixSDKSlim::GameManagerBase::OnGameReset.unsubscribe(this, &Zone::OnGameReset);
}

void Zone::OnGameReset() {
    toggle(true);
}

void Zone::toggle(bool i_Show) {
    for (const engine::Ref<engine::GameObject>& object : m_ObjectToToggle)
        if (object) object->setActive(i_Show);
}

void Zone::onTriggerEnter(engine::Collider& i_Other) {
    if (!i_Other.gameObject().compareTag(k_PlayerTag) || PlaneMovement::IsInstanceNull()) return;
    PlaneMovement& plane = PlaneMovement::Instance();
    plane.ApplyBoost();
    plane.ChangeTheme();
    toggle(false);
    if (m_ParticleExplosion) {
        // Moved before it plays, so the burst starts at the plane and not where the effect was
        // left.
        m_ParticleExplosion->transform().setPosition(plane.transform().position());
        m_ParticleExplosion->play();
    }
    static const HapticsVariablesEditor s_Defaults;
    // Without a config the default haptics are used, so the vibration is not lost.
    const GameConfig* config = GameConfig::Instance();
    if (!Managers::IsInstanceNull())
        if (QuarrixSDKSlim::IHapticManager* haptics = Managers::Instance().Haptics())
            // No plain vibration as a fallback; legacy devices may vibrate.
            haptics->PlayHaptic((config ? config->Haptics : s_Defaults).ZoneHaptic, false, true);
}

} // namespace glidepath
