/*
 * Drives particle systems by hand and checks counts, motion, colour and size against worked
 * values, and some runs against each other to the bit. Time moves in two ways: scene.frame()
 * advances a system that is playing, while simulate() steps one directly and leaves it paused. The
 * fixture resets the clock and reseeds the random numbers before every test, and tests that
 * compare runs seed again inside each run, so that equal settings draw equal values. Those runs
 * also destroy their emitter at the end and build a new one for the next.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::reset();
        Random::seed(7);
    }
    // playOnAwake is off so that a test decides when emission begins, and the 10 s lifetime
    // outlasts the short tests, so a count there is the number emitted.
    ParticleSystem& add(const std::string& name = "fx", GameObject* parent = nullptr) {
        ParticleSystem& ps = scene.createObject(name, parent).addComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.startLifetime = 10.0f;
        return ps;
    }
    void frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i)
            scene.frame(dt);
    }
    Scene scene;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndBurstsOncePerCycle) {
    ParticleSystem& ps = add();
    ps.rateOverTime = 20.0f;
    ps.duration = 2.0f;
    // The burst time counts from the start of each 2 s cycle, so in 3 s it fires at 0.5 and 2.5:
    // 20 * 3 + 7 * 2 = 74 particles.
    ps.bursts = {{0.5f, 7}};
    scene.start();
    frames(5);
    EXPECT_EQ(ps.particleCount(), 0u) << "nothing before play";
    ps.play();
    frames(50); // 1 s
    EXPECT_EQ(ps.particleCount(), 20u + 7u);
    frames(100); // 3 s: the burst again at 2.5 s
    EXPECT_EQ(ps.particleCount(), 60u + 14u);
}

TEST_F(ParticleSystemTest, StopKeepsLiveParticlesAndClearRemovesThem) {
    ParticleSystem& ps = add();
    ps.rateOverTime = 50.0f;
    ps.startLifetime = 1.0f;
    scene.start();
    ps.play();
    frames(25);
    EXPECT_TRUE(ps.isPlaying());
    std::size_t live = ps.particleCount();
    // Half a second at 50 per second gives about 25; the looser bound leaves the exact step of the
    // first spawn open.
    EXPECT_GT(live, 20u);
    ps.stop();
    EXPECT_FALSE(ps.isPlaying());
    frames(1);
    EXPECT_GT(ps.particleCount(), 0u) << "stopping ends emission only";
    frames(60);
    EXPECT_EQ(ps.particleCount(), 0u) << "they die at the end of their lifetime";
    ps.play();
    frames(10);
    ps.clear();
    EXPECT_EQ(ps.particleCount(), 0u);
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, SimulateRestartsAndAdvancesChildrenTooAndRunsRepeatExactly) {
    auto run = [&] {
        // Both runs have to draw the same random sequence, so the seed is set before either system
        // exists.
        Random::seed(99);
        ParticleSystem& parent = add("parent");
        ParticleSystem& child = add("child", &parent.gameObject());
        parent.shape = EmitterShape::Sphere;
        child.shape = EmitterShape::Box;
        child.rateOverTime = 5.0f;
        parent.startSpeed = FloatRange(1.0f, 4.0f);
        parent.startColour = ColourRange(Vec4(1, 0, 0, 1), Vec4(0, 0, 1, 1));
        parent.simulate(1.0f);
        EXPECT_EQ(parent.particleCount(), 10u);
        EXPECT_EQ(child.particleCount(), 5u);
        parent.simulate(0.5f, true, false);
        EXPECT_EQ(parent.particleCount(), 15u) << "without restart it carries on";
        // Zero time still restarts, which is how a system is rewound without emitting.
        parent.simulate(0.0f);
        EXPECT_EQ(parent.particleCount(), 0u) << "a restart empties it";
        parent.simulate(2.0f);
        EXPECT_TRUE(parent.isPaused());
        EXPECT_FALSE(parent.isPlaying());
        std::vector<Particle> out = parent.particles();
        destroy(parent.gameObject());
        return out;
    };
    std::vector<Particle> a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].colour, b[i].colour);
    }
    EXPECT_NE(a[0].position, a[1].position) << "random start values differ between particles";
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingEmitterAndLocalOnesFollow) {
    for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
        ParticleSystem& ps = add();
        ps.simulationSpace = space;
        ps.startSpeed = 0.0f;
        ps.shape = EmitterShape::Box;
        // With no speed and a box of no size the particle is born exactly at the emitter's origin,
        // so its position shows the space it is stored in.
        ps.boxSize = Vec3(0.0f);
        ps.emit(1);
        // The move has to come after the emit: a world-space position then stays at 0, while a
        // local one is read through the transform and lands at (10, 0, 0).
        ps.transform().setPosition(Vec3(10, 0, 0));
        Vec3 p = ps.particles().at(0).position;
        if (space == SimulationSpace::World)
            EXPECT_EQ(p, Vec3(0.0f));
        else
            EXPECT_EQ(ps.transform().transformPoint(p), Vec3(10, 0, 0));
        destroy(ps.gameObject());
    }
}

TEST_F(ParticleSystemTest, GravityPlaybackSpeedAndLifetimeShapeTheMotion) {
    ParticleSystem& ps = add();
    ps.simulationSpace = SimulationSpace::World;
    ps.startSpeed = 0.0f;
    ps.gravityModifier = 1.0f;
    ps.playbackSpeed = 2.0f;
    ps.rateOverTime = 0.0f;
    ps.bursts = {{0.0f, 1}};
    ps.radius = 0.0f;
    scene.start();
    ps.play();
    frames(50); // 1 s of frames at double speed: 2 s of simulation
    ASSERT_EQ(ps.particleCount(), 1u);
    // Falling for 2 s gives 9.81 * 2 = 19.62 of speed and 0.5 * 9.81 * 4 = 19.62 of distance; the
    // tolerances absorb the finite steps.
    EXPECT_NEAR(ps.particles()[0].velocity.y, -9.81f * 2.0f, 0.25f);
    EXPECT_NEAR(ps.particles()[0].position.y, -0.5f * 9.81f * 4.0f, 0.5f);

    ParticleSystem& off = add("exhaust off");
    off.startLifetime = 0.0f;
    off.simulate(1.0f);
    EXPECT_EQ(off.particleCount(), 0u) << "a start lifetime of 0 emits nothing";
}

// Positions are brought up to date only when someone looks; whenever that is, they must be the
// values stepping every particle every step gives, to the bit, or screenshots would change.
TEST_F(ParticleSystemTest, ParticlesEndUpInTheSamePlaceHoweverOftenTheyAreLookedAt) {
    struct Case {
        float playback;
        FloatRange lifetime;
    };
    // Short random lives die out of birth order; long ones at 30x outlast the kept steps.
    for (Case c : {Case{3.0f, FloatRange(0.2f, 3.0f)}, Case{30.0f, FloatRange(100.0f, 200.0f)}}) {
        // lookEvery is how often particles() is read during the run: 1 for each frame, 7 for every
        // seventh, 0 for not until the end.
        auto run = [&](int lookEvery) {
            Random::seed(5);
            ParticleSystem& ps = add("watched");
            ps.simulationSpace = SimulationSpace::Local;
            ps.shape = EmitterShape::Sphere;
            ps.rateOverTime = 40.0f;
            ps.maxParticles = 150;
            ps.playbackSpeed = c.playback;
            ps.startLifetime = c.lifetime;
            ps.startSpeed = FloatRange(1.0f, 5.0f);
            ps.drag = 0.7f;
            ps.gravityModifier = 0.5f;
            scene.start();
            ps.play();
            for (int f = 0; f < 300; ++f) {
                // Gravity in local space turns with the emitter, step by step.
                ps.transform().setLocalRotation(fromEuler(f * 1.0f, f * 3.0f, 0.0f));
                frames(1, 1.0 / 60.0);
                if (lookEvery > 0 && f % lookEvery == 0) {
                    EXPECT_FALSE(ps.particles().empty());
                }
            }
            std::vector<Particle> out = ps.particles();
            destroy(ps.gameObject());
            return out;
        };
        std::vector<Particle> every = run(1), sometimes = run(7), never = run(0);
        ASSERT_EQ(every.size(), never.size());
        ASSERT_EQ(sometimes.size(), never.size());
        for (std::size_t i = 0; i < never.size(); ++i) {
            // Exact equality on purpose: even a rounding difference from adding the steps up in
            // another order counts as a failure.
            EXPECT_EQ(every[i].position, never[i].position) << c.playback << " particle " << i;
            EXPECT_EQ(every[i].velocity, never[i].velocity) << c.playback << " particle " << i;
            EXPECT_EQ(sometimes[i].position, never[i].position) << c.playback << " particle " << i;
            EXPECT_EQ(every[i].age, never[i].age);
        }
    }
}

// A long frame takes its steps together; it must land on the very particles the same steps give
// one frame at a time, whether the cap turns spawns away or not and however the dead fall.
TEST_F(ParticleSystemTest, LongFramesLandOnTheParticlesOfShortOnes) {
    struct Case {
        const char* name;
        int maxParticles;
        FloatRange lifetime;
        SimulationSpace space;
        bool looping;
        float duration;
        float rate;
    };
    // Rate times mean lifetime says how many would be alive, bursts aside: 45 * 0.375 is about 17,
    // over the cap of 12; 20 * 0.6 = 12, right at it; 45 * 0.5 = 22.5, far below 1000. The last
    // case emits for 3.2 s of a 4 s run, so the end of emission falls inside it.
    const Case cases[] = {
        {"over the cap, random lives", 12, FloatRange(0.15f, 0.6f), SimulationSpace::Local, true, 1.3f,
         45.0f},
        {"about the cap, random lives", 12, FloatRange(0.3f, 0.9f), SimulationSpace::World, true, 1.3f,
         20.0f},
        {"under the cap, one life", 1000, FloatRange(0.5f), SimulationSpace::World, true, 1.3f, 45.0f},
        {"bursts that end", 60, FloatRange(0.2f, 1.5f), SimulationSpace::Local, false, 3.2f, 45.0f},
    };
    for (const Case& c : cases) {
        auto run = [&](int stepsPerFrame, std::vector<std::size_t>& counts) {
            Random::seed(11);
            ParticleSystem& ps = add("long frames");
            ps.transform().setLocalRotation(fromEuler(20.0f, 70.0f, 5.0f));
            ps.simulationSpace = c.space;
            ps.shape = EmitterShape::Sphere;
            ps.rateOverTime = c.rate;
            ps.maxParticles = c.maxParticles;
            ps.startLifetime = c.lifetime;
            ps.startSpeed = FloatRange(1.0f, 3.0f);
            ps.gravityModifier = 0.7f;
            ps.drag = 0.4f;
            ps.looping = c.looping;
            ps.duration = c.duration;
            ps.bursts = {{0.0f, 6}, {0.5f, 9}};
            scene.start();
            ps.play();
            // Both runs cover the same 4 s: 200 frames of 0.02 s, or 50 of 0.08 s.
            for (int f = 0; f < 200 / stepsPerFrame; ++f) {
                frames(1, 0.02 * stepsPerFrame);
                counts.push_back(ps.particleCount());
                // 104 divides by 4, so the extra particles come after the same step in both runs:
                // after frame 104 of the short frames and frame 26 of the long. The count above is
                // taken first, so they show from the next frame on.
                if ((f + 1) * stepsPerFrame == 104) ps.emit(5);
            }
            std::vector<Particle> out = ps.particles();
            destroy(ps.gameObject());
            return out;
        };
        std::vector<std::size_t> shortCounts, longCounts;
        std::vector<Particle> one = run(1, shortCounts), four = run(4, longCounts);
        ASSERT_EQ(longCounts.size() * 4, shortCounts.size()) << c.name;
        // Long frame f ends together with short frame f * 4 + 3: long frame 0 covers short frames
        // 0 to 3.
        for (std::size_t f = 0; f < longCounts.size(); ++f)
            EXPECT_EQ(longCounts[f], shortCounts[f * 4 + 3]) << c.name << " frame " << f;
        EXPECT_FALSE(one.empty()) << c.name;
        ASSERT_EQ(four.size(), one.size()) << c.name;
        for (std::size_t i = 0; i < one.size(); ++i) {
            EXPECT_EQ(four[i].position, one[i].position) << c.name << " particle " << i;
            EXPECT_EQ(four[i].velocity, one[i].velocity) << c.name << " particle " << i;
            EXPECT_EQ(four[i].age, one[i].age) << c.name << " particle " << i;
            EXPECT_EQ(four[i].lifetime, one[i].lifetime) << c.name << " particle " << i;
            EXPECT_EQ(four[i].colour, one[i].colour) << c.name << " particle " << i;
        }
    }
}

TEST_F(ParticleSystemTest, ColourSizeAndDragChangeOverEachParticlesLife) {
    ParticleSystem& ps = add();
    ps.simulationSpace = SimulationSpace::World;
    ps.rateOverTime = 0.0f;
    ps.bursts = {{0.0f, 1}};
    ps.radius = 0.0f;
    ps.startLifetime = 2.0f;
    ps.startSpeed = 10.0f;
    ps.startSize = 1.0f;
    ps.startColour = Vec4(1.0f, 0.0f, 0.0f, 1.0f);
    ps.colourOverLifetime = true;
    ps.endColour = Vec4(0.0f, 0.0f, 1.0f, 0.5f);
    ps.endSizeScale = 3.0f;
    ps.drag = 1.0f;
    ps.fadeOut = false;
    ps.simulate(1.0f);
    ASSERT_EQ(ps.particleCount(), 1u);
    const Particle& p = ps.particles()[0];
    // Born in the first step, it has aged through the others: about half its life.
    const float t = p.age, life = t / 2.0f;
    EXPECT_NEAR(t, 1.0f, 0.025f);
    // life is the share of the 2 s lifetime used up, near 0.5, which puts red and blue near 0.5,
    // alpha near 0.75 and the size near 2. The expected values use the particle's real age because
    // the step it was born in shifts them slightly.
    Vec4 half = ps.colourOf(p);
    EXPECT_NEAR(half.r, 1.0f - life, 1e-4f);
    EXPECT_NEAR(half.b, life, 1e-4f);
    EXPECT_NEAR(half.a, 1.0f - 0.5f * life, 1e-4f);
    EXPECT_NEAR(ps.sizeOf(p), 1.0f + 2.0f * life, 1e-4f);
    EXPECT_EQ(p.size, 1.0f) << "the start size is kept; the drawn size grows";
    // Drag decays the speed as e^-t and the distance flown tends to v0 / drag.
    EXPECT_NEAR(glm::length(p.velocity), 10.0f * std::exp(-t), 0.01f);
    // With a start speed of 10 and a drag of 1, after 1 s the speed is near 3.68 and the distance
    // near 6.32; the wider tolerance on distance is for the error of summing steps.
    EXPECT_NEAR(glm::length(p.position), 10.0f * (1.0f - std::exp(-t)), 0.15f);

    ps.fadeOut = true;
    EXPECT_NEAR(ps.colourOf(p).a, (1.0f - 0.5f * life) * (1.0f - life), 1e-4f)
        << "the fade multiplies the blended alpha";
    ps.colourOverLifetime = false;
    ps.endSizeScale = 1.0f;
    EXPECT_EQ(Vec3(ps.colourOf(p)), Vec3(1.0f, 0.0f, 0.0f)) << "off: the start colour stays";
    EXPECT_EQ(ps.sizeOf(p), 1.0f);
}

TEST_F(ParticleSystemTest, AfterSimulateOnlyPlayLetsTheFrameClockRunIt) {
    ParticleSystem& ps = add();
    ps.rateOverTime = 10.0f;
    scene.start();
    ps.play();
    frames(10);
    // simulate() pauses the system, so each frames(1) below must add nothing; if it did, 50 rounds
    // would make 20 particles instead of 10.
    ps.simulate(0.0f); // a fixed-step player rewinds it...
    for (int i = 0; i < 50; ++i) {
        ps.simulate(0.02f, true, false); // ...and steps it itself
        frames(1);
    }
    EXPECT_EQ(ps.particleCount(), 10u) << "one second of particles, not two";
    // play() after simulate() resumes from where the system stands, without emptying it: 10 more
    // in the next second.
    ps.play();
    frames(50);
    EXPECT_EQ(ps.particleCount(), 20u);
    ps.pause();
    frames(50);
    EXPECT_EQ(ps.particleCount(), 20u);
}

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsAfterItsDurationAndEmissionCanBeSwitchedOff) {
    ParticleSystem& ps = add();
    ps.looping = false;
    ps.duration = 1.0f;
    ps.rateOverTime = 10.0f;
    ps.simulate(3.0f);
    EXPECT_FALSE(ps.isPlaying());
    // Emission ends after 1 s of the 3, and the 10 s lifetime keeps what was emitted: 10 * 1.
    EXPECT_EQ(ps.particleCount(), 10u);

    ParticleSystem& quiet = add();
    quiet.emissionEnabled = false;
    quiet.simulate(1.0f);
    EXPECT_EQ(quiet.particleCount(), 0u);
    quiet.emissionEnabled = true;
    // Carrying on without a restart must not make up for the second spent switched off: 10
    // particles, not 20.
    quiet.simulate(1.0f, true, false);
    EXPECT_EQ(quiet.particleCount(), 10u);
}

} // namespace
