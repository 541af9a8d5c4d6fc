#include "scene/DeferredLevelWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "scene/LevelWorld.h"
#include "ui/sound/GameEventSounds.h"

namespace glidepath {

void DeferredLevelWorld::awake() {
    if (m_Built || !m_Source || m_Index >= m_Source->files.size()) return;
    m_Built = true;
    std::shared_ptr<const LevelWorldSource> source = std::move(m_Source);
    engine::GameObject& level = gameObject();
    // Objects added to a shown level wake one by one as they are added, before their builder has
    // set them up; under a level switched off they wait, and wake together when it is back on.
    level.setActive(false);
    buildLevelWorld(scene(), level, source->files[m_Index], m_Context, source->kit);
    level.setActive(true);
    // The money pickups' sounds follow every pickup that exists.
    if (GameEventSounds* sounds = scene().findObjectOfType<GameEventSounds>(true)) sounds->FindPickups();
}

} // namespace glidepath
