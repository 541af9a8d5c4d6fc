#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "world/eTags.h"

namespace engine {
class GameObject;
}

namespace QuarrixSDKSlim {

// A trigger volume that only cares for colliders whose object carries one of TagsToCheck. The
// first matching collider to stay inside makes it active; the first matching one to leave makes it
// inactive again, even while others are still inside (their next stay re-activates it).
class TriggerCheckBase : public engine::Behaviour {
  public:
    std::vector<glidepath::eTags> TagsToCheck;
    bool IsActive = false;
    std::function<void()> OnIsActive;
    std::function<void()> OnIsNotActive;
    std::vector<engine::Ref<engine::GameObject>> ObjectsInsideTrigger;

    // Back to inactive and empty, as when the volume was authored.
    void Reset();

  protected:
    void onTriggerEnter(engine::Collider& i_Other) override;
    void onTriggerStay(engine::Collider& i_Other) override;
    void onTriggerExit(engine::Collider& i_Other) override;

  private:
    bool matches(const engine::Collider& i_Other) const;
    void inside(engine::Collider& i_Other);
};

} // namespace QuarrixSDKSlim
