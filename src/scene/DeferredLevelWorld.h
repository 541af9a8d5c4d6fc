#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "scene/LevelBuildContext.h"
#include "scene/LevelData.h"
#include "scene/SceneryPrefab.h"

namespace glidepath {

// What every level's world is built from: the level files in play order and the scenery meshes
// they share. Each level's DeferredLevelWorld holds it until it has built its own world.
struct LevelWorldSource {
    std::vector<LevelFile> files;
    SceneryKit kit;
};

// Builds its level's world (buildLevelWorld) under its level object the first time that object
// is shown, so a run keeps only the levels it plays. The world wakes as if it had been there all
// along: it is built while the level is switched off and then woken in hierarchy order, the order
// a level built up front wakes in when it is shown.
class DeferredLevelWorld : public engine::Behaviour {
  public:
    std::shared_ptr<const LevelWorldSource> m_Source;
    std::size_t m_Index = 0;
    LevelBuildContext m_Context;

    bool Built() const { return m_Built; }

  protected:
    void awake() override;

  private:
    bool m_Built = false;
};

} // namespace glidepath
