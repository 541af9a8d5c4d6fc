#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Renderable.h"

namespace engine {

class GameObject;

// A value that is constant (min == max) or drawn uniformly between two bounds per particle.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
    FloatRange() = default;
    FloatRange(float value) : min(value), max(value) {}
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
    float sample() const;
};

struct ColourRange {
    Vec4 min{1.0f};
    Vec4 max{1.0f};
    ColourRange() = default;
    ColourRange(const Vec4& colour) : min(colour), max(colour) {}
    ColourRange(const Vec4& a, const Vec4& b) : min(a), max(b) {}
    Vec4 sample() const;
};

enum class EmitterShape { Sphere, Cone, Box };
enum class SimulationSpace { Local, World };

// Particles emitted at a time of the system's cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 0;
};

struct Particle {
    Vec3 position; // in the simulation space
    Vec3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    Vec4 colour{1.0f};
};

// The soft white dot, alpha blended and unlit, that particle systems without a material use.
std::shared_ptr<Material> defaultParticleMaterial();

// CPU particles drawn as camera-facing squares. Simulated in update() from scaled frame time, with
// the engine's seeded random source, so runs repeat exactly and headless runs simulate without GL.
class ParticleSystem : public Cloneable<ParticleSystem, Renderable> {
  public:
    static constexpr float kMaxStep = 0.02f; // long advances are split so bursts and rate stay exact

    // Main.
    float duration = 5.0f; // one emission cycle
    bool looping = true;
    bool playOnAwake = true;
    FloatRange startLifetime{5.0f};
    FloatRange startSpeed{5.0f};
    FloatRange startSize{1.0f};
    ColourRange startColour;
    float gravityModifier = 0.0f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    float playbackSpeed = 1.0f;
    int maxParticles = 1000;
    bool fadeOut = true; // alpha falls to 0 over each particle's life
    // Over each particle's life: its colour moves from its start colour to endColour (when
    // colourOverLifetime is set), its size grows to endSizeScale times its start size, and drag
    // (per second) slows it, so a burst flies out fast and settles (fire turning into smoke).
    bool colourOverLifetime = false;
    Vec4 endColour{1.0f};
    float endSizeScale = 1.0f;
    float drag = 0.0f;

    // Emission.
    bool emissionEnabled = true;
    float rateOverTime = 10.0f; // particles per second
    std::vector<ParticleBurst> bursts;

    // Shape: a sphere of radius (outward), a cone of angle and base radius along +z, or a box of
    // boxSize emitting along +z.
    EmitterShape shape = EmitterShape::Cone;
    float radius = 1.0f;
    float angle = 25.0f;
    Vec3 boxSize{1.0f};

    // Null: a soft white dot, alpha blended.
    std::shared_ptr<Material> material;

    // Starts, or resumes after pause() or simulate().
    void play(bool withChildren = true);
    // Freezes the particles where they are; play() continues.
    void pause(bool withChildren = true);
    // Stops emitting; live particles play out unless clear is set.
    void stop(bool withChildren = true, bool clearParticles = false);
    void clear(bool withChildren = true);
    // Advances by t seconds at once (restart: from the start of the cycle, empty), then leaves the system
    // paused, so whoever drives it by hand (a fixed-step player) is its only clock.
    void simulate(float t, bool withChildren = true, bool restart = true);
    void emit(int count);

    bool isPlaying() const { return m_playing && !m_paused; }
    bool isPaused() const { return m_paused; }
    bool isEmitting() const { return m_playing && emissionEnabled; }
    std::size_t particleCount() const { return m_age.size() - m_head - m_dead; }
    // The live particles as they stand now, oldest first: a copy the system refills on each call.
    const std::vector<Particle>& particles() const;
    float time() const { return m_time; }

    // How a particle is drawn at its age: colour (with the fade) and size.
    Vec4 colourOf(const Particle& particle) const;
    float sizeOf(const Particle& particle) const;

    void collect(RenderQueue& queue) const override;

  protected:
    void awake() override;
    void update() override;

  private:
    // Steps' change to every particle alive through them: count times v = v * keep + gravityStep,
    // then p += v * dt. Steps are kept until someone looks at positions (a draw, particles()), so
    // a particle nothing ever draws is aged but never moved; the catch-up repeats each step's
    // arithmetic in order and lands on the very values the steps would have given. Runs of equal
    // steps share one entry: a frame of a fast system is many 0.02 s steps alike.
    struct Motion {
        float dt;
        float keep;
        Vec3 gravityStep;
        std::uint32_t count;
    };
    // Past this many kept entries everyone is caught up, which bounds the log's memory.
    static constexpr std::size_t kMaxPendingMotions = 512;

    // What every step of one advance shares: nothing moves the system while it advances.
    struct StepConstants {
        bool gravityKnown = false;
        Vec3 gravity{0.0f};
        std::uint32_t dtBits = 0;
        float keep = 1.0f;
        Vec3 gravityStep{0.0f};
    };

    // Steps taken together per advance: a fast system makes many a frame.
    static constexpr int kBatchSteps = 32;

    void advance(float dt);
    bool advanceTogether(const float* steps, int count, StepConstants& constants);
    void step(float dt, StepConstants& constants);
    void prepareMotion(float dt, StepConstants& constants);
    bool spawn(); // false: no life, no particle
    void reserveRoom();
    void dropFront();
    void closeUp();
    void removeDead(std::size_t deadCount);
    void clearParticles();
    void logMotion(float dt, float keep, const Vec3& gravityStep, std::uint32_t steps = 1);
    void catchUp() const;
    Vec4 colourAt(const Vec4& start, float age, float lifetime) const;
    float sizeAt(float start, float age, float lifetime) const;
    template <class Fn> void forFamily(bool withChildren, Fn fn);
    template <class Fn> static void forSubtree(GameObject& object, Fn& fn);

    // The particles, one array per field, oldest first, from index m_head on: the oldest die
    // first as a rule, so a death moves the head instead of the arrays, and the dead slots before
    // it are dropped only when a spawn would otherwise grow the arrays. One that dies behind the
    // head (a shorter life given later) stays in place, dead for good since ages only grow, until
    // the dead there (m_dead) outnumber half the living. Positions and velocities are as of step
    // m_movedTo[i] of the motion log; the rest is always current.
    mutable std::vector<Vec3> m_position;
    mutable std::vector<Vec3> m_velocity;
    mutable std::vector<std::uint64_t> m_movedTo;
    std::vector<float> m_age;
    std::vector<float> m_lifetime;
    std::vector<float> m_size;
    std::vector<Vec4> m_colour;
    // Calls fn on each of the arrays above, so they are kept, cleared and closed up together.
    template <class Fn> void forEachField(Fn fn) {
        fn(m_position);
        fn(m_velocity);
        fn(m_movedTo);
        fn(m_age);
        fn(m_lifetime);
        fn(m_size);
        fn(m_colour);
    }
    std::size_t m_head = 0;
    std::size_t m_dead = 0;
    mutable std::vector<Motion> m_motionLog; // steps m_logStart.. not yet applied to everyone
    mutable std::uint64_t m_logStart = 0;
    std::uint64_t m_logEnd = 0; // the number of steps ever logged
    mutable std::vector<Particle> m_snapshot;
    float m_tiltAngle = -1.0f; // the cone angle m_tilt was worked out for
    float m_tilt = 0.0f;
    float m_time = 0.0f;
    float m_emitDebt = 0.0f;
    bool m_playing = false; // emitting cycle running (also while paused)
    bool m_paused = false;
};

} // namespace engine
