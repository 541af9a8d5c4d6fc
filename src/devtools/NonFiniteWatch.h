#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/SceneService.h"

namespace engine {
class Scene;
class Transform;
} // namespace engine

namespace glidepath {

// A development check: no transform or rigid body of the scene may hold a NaN or an infinity.
// Transforms are checked as they are written (whatever writes them: scripts, tweens, physics),
// bodies' velocities after every physics step. A bad number spreads from one division to
// everything it touches, so each object is reported once, by its path, the first time it holds
// one; the run's summary counts them. Add it before the scene is built, so that nothing built
// goes unchecked.
class NonFiniteWatch : public engine::SceneService {
  public:
    // What the watches of a run found; shared so that it outlives the scenes that were watched.
    struct Findings {
        // Paths of the objects found holding a non-finite value, in the order they were found.
        std::vector<std::string> objects;
        std::set<std::string> reported;
    };

    NonFiniteWatch(engine::Scene& i_Scene, std::shared_ptr<Findings> i_Findings);
    ~NonFiniteWatch() override;
    NonFiniteWatch(const NonFiniteWatch&) = delete;
    NonFiniteWatch& operator=(const NonFiniteWatch&) = delete;

    void physicsStep() override;

  private:
    static void transformWritten(const engine::Transform& i_Transform, const char* i_What);
    void report(const engine::Transform& i_Transform, const char* i_What);

    engine::Scene& m_Scene;
    std::shared_ptr<Findings> m_Findings;
    // Scenes being watched: the transforms' check stays on while there is one.
    static inline int s_Watches = 0;
};

} // namespace glidepath
