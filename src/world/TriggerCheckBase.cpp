/*
 * Turns trigger messages into one active flag with a callback on each flip. Enter and stay share a
 * path and exit reverses it; Reset clears flag and list without calling OnIsNotActive.
 */
#include "world/TriggerCheckBase.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace QuarrixSDKSlim {

void TriggerCheckBase::Reset() {
    IsActive = false;
    ObjectsInsideTrigger.clear();
}

bool TriggerCheckBase::matches(const engine::Collider& i_Other) const {
    const std::string& tag = i_Other.gameObject().tag();
    return std::any_of(TagsToCheck.begin(), TagsToCheck.end(),
                       [&tag](glidepath::eTags i_Tag) { return tag == glidepath::ToString(i_Tag); });
}

// While active, further colliders are turned away, so the list is no full record of who is inside.
// With A and then B inside, only A is listed; B leaving erases nothing but still deactivates, and
// A's next stay finds A listed and adds no duplicate.
void TriggerCheckBase::inside(engine::Collider& i_Other) {
    if (IsActive || !matches(i_Other)) return;
    IsActive = true;
    engine::Ref<engine::GameObject> object(i_Other.gameObject());
    if (std::find(ObjectsInsideTrigger.begin(), ObjectsInsideTrigger.end(), object) ==
        ObjectsInsideTrigger.end())
        ObjectsInsideTrigger.push_back(object);
    if (OnIsActive) OnIsActive();
}

void TriggerCheckBase::onTriggerEnter(engine::Collider& i_Other) {
    inside(i_Other);
}

void TriggerCheckBase::onTriggerStay(engine::Collider& i_Other) {
    inside(i_Other);
}

void TriggerCheckBase::onTriggerExit(engine::Collider& i_Other) {
    if (!IsActive || !matches(i_Other)) return;
    IsActive = false;
    engine::Ref<engine::GameObject> object(i_Other.gameObject());
    auto found = std::find(ObjectsInsideTrigger.begin(), ObjectsInsideTrigger.end(), object);
    if (found != ObjectsInsideTrigger.end()) ObjectsInsideTrigger.erase(found);
    if (OnIsNotActive) OnIsNotActive();
}

} // namespace QuarrixSDKSlim
