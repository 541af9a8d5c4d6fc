/*
 * Plays keyframe clips on an object and its children under a small state machine. Each frame
 * update() hands the frame time to advance(), which records start poses, moves the clock, takes at
 * most one transition and then writes the current clip's samples to transforms and material
 * colours. Start poses have to be recorded before the first write, since rewind() restores from
 * them. States and transitions refer to each other by name, which resolveTransitions() turns into
 * indexes.
 */
#include "engine/render/Animator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

Vec4 AnimationTrack::sample(float time) const {
    if (keys.empty()) return Vec4(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The early returns leave time strictly between the first and last key, so next is neither
    // begin nor end and prev is valid. Where keys share a time, the last of them becomes prev.
    // With keys at 1 and 3, time 1.5 gives u = 0.5 / 2 = 0.25.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    float u = span > 0.0f ? (time - prev->time) / span : 1.0f;
    return glm::mix(prev->value, next->value, u);
}

void Animator::addState(AnimatorState state) {
    m_states.push_back(std::move(state));
}
void Animator::addTransition(AnimatorTransition transition) {
    m_transitions.push_back(std::move(transition));
}

// Stays set until a transition uses it, or until resetTrigger() or rewind(), so a trigger set
// early can still fire once a state that waits for it is reached.
void Animator::setTrigger(const std::string& name) {
    m_triggers[name] = true;
}
void Animator::resetTrigger(const std::string& name) {
    m_triggers[name] = false;
}
bool Animator::getTrigger(const std::string& name) const {
    auto it = m_triggers.find(name);
    return it != m_triggers.end() && it->second;
}
void Animator::setBool(const std::string& name, bool value) {
    m_bools[name] = value;
}
bool Animator::getBool(const std::string& name) const {
    auto it = m_bools.find(name);
    return it != m_bools.end() && it->second;
}

const std::string& Animator::currentState() const {
    // Gives the returned reference something to refer to when no state has been added.
    static const std::string none;
    return m_states.empty() ? none : m_states[m_state].name;
}

// The first of several states with the same name wins. The -1 for a missing name ends up in
// Route::to, where advance() skips it.
int Animator::stateIndex(const std::string& name) const {
    for (std::size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].name == name) return static_cast<int>(i);
    return -1;
}

Transform* Animator::target(const std::string& path) const {
    return path.empty() ? &transform() : transform().find(path);
}

std::shared_ptr<Material> Animator::colourTarget(const std::string& path) {
    Transform* t = target(path);
    MeshRenderer* r = t ? t->gameObject().getComponent<MeshRenderer>() : nullptr;
    if (!r) return nullptr;
    // Has to come before sharedMaterial(), so that the pointer handed out is the material the
    // renderer holds after this call.
    r->instanceMaterial();
    return r->sharedMaterial();
}

void Animator::awake() {
    recordStartPose();
}

void Animator::recordStartPose() {
    // Incremental: a target is recorded the first time it is seen, before any clip has moved it.
    // Until the hierarchy (names, parents, components) or the states change, no new one can appear.
    const std::uint64_t version = gameObject().scene().hierarchyVersion();
    if (version == m_poseVersion && m_states.size() == m_poseStates) return;
    m_poseVersion = version;
    m_poseStates = m_states.size();
    for (const AnimatorState& s : m_states)
        for (const AnimationTrack& track : s.clip.tracks) {
            Transform* t = target(track.path);
            if (!t) continue;
            bool colour = track.property == AnimatedProperty::MaterialColour;
            // An object can have two entries, one for its transform and one for its colour, so
            // object and kind must both match. Position, angles and scale are saved together,
            // whichever one the track moves, because later tracks on the same object add no entry.
            auto known = std::find_if(m_startPose.begin(), m_startPose.end(), [&](const Saved& saved) {
                return saved.object == &t->gameObject() && (saved.material != nullptr) == colour;
            });
            if (known != m_startPose.end()) continue;
            std::shared_ptr<Material> m = colour ? colourTarget(track.path) : nullptr;
            if (colour && !m) continue;
            m_startPose.push_back({Ref<GameObject>(t->gameObject()), m, t->localPosition(),
                                   t->localEulerAngles(), t->localScale(), m ? m->colour : Vec4(1.0f)});
        }
}

// Samples no clip: the start state's own values appear at the next advance().
void Animator::rewind() {
    recordStartPose();
    for (const Saved& s : m_startPose) {
        if (s.material) {
            s.material->colour = s.colour;
        } else if (GameObject* object = s.object.get()) {
            object->transform().setLocalPosition(s.position);
            object->transform().setLocalEulerAngles(s.euler);
            object->transform().setLocalScale(s.scale);
        }
    }
    m_triggers.clear();
    m_bools.clear();
    m_state = 0;
    m_stateTime = 0.0f;
}

void Animator::enter(int state) {
    m_state = state;
    m_stateTime = 0.0f;
}

// Asking has a side effect, as a set trigger is cleared when it is reported. Check the route
// first, or a transition leaving some other state would use the trigger up.
bool Animator::conditionHolds(const AnimatorTransition& t, bool clipEnded) {
    switch (t.condition) {
    case AnimatorTransition::Condition::Trigger:
        if (!getTrigger(t.parameter)) return false;
        m_triggers[t.parameter] = false;
        return true;
    case AnimatorTransition::Condition::BoolTrue:
        return getBool(t.parameter);
    case AnimatorTransition::Condition::BoolFalse:
        return !getBool(t.parameter);
    case AnimatorTransition::Condition::ClipEnd:
        return clipEnded;
    }
    return false;
}

void Animator::update() {
    advance(Time::deltaTime());
}

void Animator::advance(float dt) {
    if (m_states.empty()) return;
    recordStartPose();
    m_stateTime += dt * m_states[m_state].speed;
    const AnimationClip& clip = m_states[m_state].clip;
    bool ended = !clip.loop && m_stateTime >= clip.length;
    resolveTransitions();
    // Transitions are tried in the order they were added and the first that holds wins. The new
    // state starts at exactly 0: with length 1, speed 1, time 0.95 and dt 0.1 the clock reaches
    // 1.05, the clip has ended and the extra 0.05 is dropped.
    for (std::size_t i = 0; i < m_transitions.size(); ++i) {
        const Route& route = m_routes[i];
        if (!route.fromState[std::size_t(m_state)] || route.to < 0) continue;
        if (conditionHolds(m_transitions[i], ended)) {
            enter(route.to);
            break;
        }
    }
    apply();
}

// Names are compared once, not every frame: states and transitions are only ever added.
void Animator::resolveTransitions() {
    if (m_routes.size() == m_transitions.size() && m_routedStates == m_states.size()) return;
    m_routedStates = m_states.size();
    m_routes.resize(m_transitions.size());
    for (std::size_t i = 0; i < m_transitions.size(); ++i) {
        const AnimatorTransition& t = m_transitions[i];
        Route& route = m_routes[i];
        route.to = stateIndex(t.to);
        route.fromState.assign(m_states.size(), false);
        for (std::size_t s = 0; s < m_states.size(); ++s) {
            const std::string& name = m_states[s].name;
            // With states idle, run and jump, an empty from and to = jump gives true, true, false.
            // A named from equal to to is allowed and restarts that state.
            route.fromState[s] = t.from.empty() ? t.to != name : t.from == name;
        }
    }
}

void Animator::apply() {
    const AnimationClip& clip = m_states[m_state].clip;
    float t = m_stateTime;
    // Only the local time wraps, so stateTime() keeps growing: 2.5 in a clip of length 1 samples
    // at 0.5. A zero length is left out because fmod by zero gives NaN.
    if (clip.loop && clip.length > 0.0f) t = std::fmod(t, clip.length);
    for (const AnimationTrack& track : clip.tracks) {
        Transform* target = this->target(track.path);
        // A track without keys must not write, since sample() would return zeros and, for
        // instance, collapse the scale.
        if (!target || track.keys.empty()) continue;
        Vec4 v = track.sample(t);
        switch (track.property) {
        case AnimatedProperty::LocalPosition:
            target->setLocalPosition(Vec3(v));
            break;
        case AnimatedProperty::LocalEulerAngles:
            target->setLocalEulerAngles(Vec3(v));
            break;
        case AnimatedProperty::LocalScale:
            target->setLocalScale(Vec3(v));
            break;
        case AnimatedProperty::MaterialColour:
            if (auto m = colourTarget(track.path)) m->colour = v;
            break;
        }
    }
}

} // namespace engine
