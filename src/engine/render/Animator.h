#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Material;

enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale, MaterialColour };

struct Keyframe {
    float time = 0.0f;
    Vec4 value{0.0f}; // xyz for transform properties, rgba for a colour
};

// One property of the animator's object, or of a child named by a slash path, along keys sorted
// by time; values between keys are linear, before the first and after the last they hold.
struct AnimationTrack {
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::string path; // "" is the animator's own object
    std::vector<Keyframe> keys;
    Vec4 sample(float time) const;
};

struct AnimationClip {
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1.0f;
};

// Moves from one state to another when its condition holds. An empty from means any state
// (never itself). A trigger is consumed by the transition it fires.
struct AnimatorTransition {
    enum class Condition { Trigger, BoolTrue, BoolFalse, ClipEnd };
    std::string from;
    std::string to;
    Condition condition = Condition::Trigger;
    std::string parameter;
};

// A small keyframe state machine on transform properties and a material colour, driven by named
// triggers and booleans. The first state added is the start state. The start pose (the local pose
// of every animated transform and the animated colours) is recorded when the animator wakes;
// rewind() returns to it.
class Animator : public Cloneable<Animator, Behaviour> {
public:
    Animator() = default;
    // A copy animates its own objects: it records its start pose afresh.
    Animator(const Animator& other)
        : Cloneable(other), m_states(other.m_states), m_transitions(other.m_transitions) {}

    void addState(AnimatorState state);
    void addTransition(AnimatorTransition transition);

    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool getTrigger(const std::string& name) const;
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;

    const std::string& currentState() const;
    float stateTime() const { return m_stateTime; }

    // Back to the start state at time 0 with the start pose, parameters cleared.
    void rewind();
    void rebind() { rewind(); }

    // Runs the state machine by dt seconds (update() calls it with the frame time).
    void advance(float dt);

protected:
    void awake() override;
    void update() override;

private:
    // The start pose of one animated object (or of its material's colour when material is set).
    struct Saved {
        Ref<GameObject> object;
        std::shared_ptr<Material> material;
        Vec3 position, euler, scale;
        Vec4 colour;
    };
    int stateIndex(const std::string& name) const;
    void enter(int state);
    bool conditionHolds(const AnimatorTransition& t, bool clipEnded);
    void apply();
    void recordStartPose();
    void resolveTransitions();
    Transform* target(const std::string& path) const;
    std::shared_ptr<Material> colourTarget(const std::string& path);

    std::vector<AnimatorState> m_states;
    std::vector<AnimatorTransition> m_transitions;
    std::map<std::string, bool> m_triggers;
    std::map<std::string, bool> m_bools;
    std::vector<Saved> m_startPose;
    // Per transition: its target state's index and the states it leaves from.
    struct Route {
        int to = -1;
        std::vector<bool> fromState;
    };
    std::vector<Route> m_routes;
    std::size_t m_routedStates = 0;
    // The hierarchy version and state count the start pose was last looked for at.
    std::uint64_t m_poseVersion = 0;
    std::size_t m_poseStates = 0;
    int m_state = 0;
    float m_stateTime = 0.0f;
};

} // namespace engine
