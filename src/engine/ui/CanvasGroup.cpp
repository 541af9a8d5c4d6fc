#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Every live group on the object and its parents; asked for each widget every frame, so it walks
// the components in place rather than gathering them into a list.
template <class F> void forGroupsAbove(const GameObject& object, F each) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* g = componentCast<CanvasGroup>(c.get()); g && g->isLive())
                if (!each(*g)) return;
}

} // namespace

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    bool allowed = true;
    forGroupsAbove(object, [&](const CanvasGroup& g) { return allowed = g.interactable(); });
    return allowed;
}

float CanvasGroup::combinedAlpha(const GameObject& object) {
    float alpha = 1.0f;
    forGroupsAbove(object, [&](const CanvasGroup& g) { return alpha *= g.alpha(), true; });
    return alpha;
}

} // namespace engine
