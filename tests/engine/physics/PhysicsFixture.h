/*
 * Gives physics tests a started scene, helpers that build colliders and bodies in it, and
 * components that record or drive what happens there. A test places objects, may attach journals
 * with listen, advances time with steps, then reads the recorded lines with take or queries the
 * scene directly. Journals append to one list owned by the fixture, so notifications from several
 * objects keep the order in which they arrived.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

// Writes every physics notification it receives as "label:Kind:otherObjectName".
class ContactJournal : public engine::Behaviour {
  public:
    ContactJournal(std::vector<std::string>& journal, std::string label)
        : m_journal(&journal), m_label(std::move(label)) {}

    void onTriggerEnter(engine::Collider& c) override { note("TriggerEnter", c.gameObject().name()); }
    void onTriggerStay(engine::Collider& c) override { note("TriggerStay", c.gameObject().name()); }
    void onTriggerExit(engine::Collider& c) override { note("TriggerExit", c.gameObject().name()); }
    void onCollisionEnter(const engine::Collision& c) override {
        // Kept in a member rather than by reference, so a test can inspect the contact after the
        // callback has returned.
        last = c;
        entered = c;
        note("CollisionEnter", c.gameObject->name());
    }
    void onCollisionStay(const engine::Collision& c) override {
        last = c;
        note("CollisionStay", c.gameObject->name());
    }
    void onCollisionExit(const engine::Collision& c) override { note("CollisionExit", c.gameObject->name()); }

    engine::Collision last;    // of the latest Enter or Stay
    engine::Collision entered; // of the latest Enter

  private:
    void note(const char* kind, const std::string& other) {
        m_journal->push_back(m_label + ":" + kind + ":" + other);
    }
    std::vector<std::string>* m_journal;
    std::string m_label;
};

// Sets the body's velocity every fixed step, as the plane does.
class SteadyVelocity : public engine::Behaviour {
  public:
    explicit SteadyVelocity(engine::Vec3 v) : velocity(v) {}
    void fixedUpdate() override {
        // Looked up on every step, so an object without a body is left alone. Setting the velocity
        // again replaces whatever gravity or contacts did to it since the previous step.
        if (auto* rb = getComponent<engine::Rigidbody>()) rb->setVelocity(velocity);
    }
    engine::Vec3 velocity;
};

class PhysicsTest : public ::testing::Test {
  protected:
    using Lines = std::vector<std::string>;

    void SetUp() override {
        // Time and the Physics settings are reached through static calls, not through the scene,
        // so a layer name or ignored pair set by one test could otherwise carry over into the
        // next.
        engine::Time::reset();
        engine::Physics::resetSettings();
        scene.start(); // components wake as they are added, as in a running game
    }
    void TearDown() override { engine::Physics::resetSettings(); }

    engine::GameObject& object(const std::string& name, engine::Vec3 position,
                               engine::GameObject* parent = nullptr) {
        engine::GameObject& o = scene.createObject(name, parent);
        // Placed before the caller adds components, so a collider wakes at this position.
        o.transform().setPosition(position);
        return o;
    }
    // A static box.
    engine::BoxCollider& staticBox(const std::string& name, engine::Vec3 position, engine::Vec3 size) {
        return object(name, position).addComponent<engine::BoxCollider>(size);
    }
    // A unit cube on a body without gravity.
    engine::Rigidbody& floatingBody(const std::string& name, engine::Vec3 position,
                                    engine::GameObject* parent = nullptr) {
        engine::GameObject& o = object(name, position, parent);
        o.addComponent<engine::BoxCollider>(engine::Vec3(1.0f));
        auto& rb = o.addComponent<engine::Rigidbody>();
        rb.setUseGravity(false);
        return rb;
    }
    ContactJournal& listen(engine::GameObject& o, const std::string& label) {
        return o.addComponent<ContactJournal>(journal, label);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            scene.frame(0.02);
    }
    // Empties the journal as it returns it, so the next call yields just the lines written since.
    Lines take() { return std::exchange(journal, {}); }
    engine::PhysicsWorld& world() { return engine::PhysicsWorld::of(scene); }

    // Members are destroyed in reverse order; declared after the scene, the journal would be gone
    // while ContactJournal components still pointed at it.
    Lines journal; // outlives the scene
    engine::Scene scene;
};
