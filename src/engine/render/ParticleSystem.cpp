#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderQueue.h"

namespace engine {

namespace {

const Vec3 kGravity(0.0f, -9.81f, 0.0f);

} // namespace

std::shared_ptr<Material> defaultParticleMaterial() {
    static std::shared_ptr<Material> material = [] {
        const int size = 32;
        Image image(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                float d = glm::length(Vec2(x + 0.5f, y + 0.5f) / float(size) * 2.0f - 1.0f);
                float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                image.setPixel(x, y, Vec4(1, 1, 1, a * a));
            }
        auto m = std::make_shared<Material>();
        m->name = "Default-Particle";
        m->texture = std::make_shared<Texture>(std::move(image));
        m->transparent = true;
        m->lit = false;
        return m;
    }();
    return material;
}

float FloatRange::sample() const {
    return min == max ? min : Random::range(min, max);
}

Vec4 ColourRange::sample() const {
    return min == max ? min : glm::mix(min, max, Random::value());
}

void ParticleSystem::awake() {
    if (playOnAwake) play(false);
}

void ParticleSystem::update() {
    if (!m_paused) advance(Time::deltaTime() * playbackSpeed);
}

// This system, then with children every system below it, inactive ones too; walked in place, since
// triggers start and stop effects at every physics step.
template <class Fn> void ParticleSystem::forFamily(bool withChildren, Fn fn) {
    if (!withChildren || !isAttached()) {
        fn(*this);
        return;
    }
    forSubtree(gameObject(), fn);
}

template <class Fn> void ParticleSystem::forSubtree(GameObject& object, Fn& fn) {
    for (const auto& c : object.components())
        if (!c->isRetired())
            if (ParticleSystem* p = componentCast<ParticleSystem>(c.get())) fn(*p);
    for (Transform* child : object.transform().children())
        forSubtree(child->gameObject(), fn);
}

void ParticleSystem::play(bool withChildren) {
    forFamily(withChildren, [](ParticleSystem& p) {
        if (!p.m_playing) {
            p.m_time = 0.0f;
            p.m_emitDebt = 0.0f;
        }
        p.m_playing = true;
        p.m_paused = false;
    });
}

void ParticleSystem::pause(bool withChildren) {
    forFamily(withChildren, [](ParticleSystem& p) { p.m_paused = true; });
}

void ParticleSystem::stop(bool withChildren, bool clearParticles) {
    forFamily(withChildren, [clearParticles](ParticleSystem& p) {
        p.m_playing = false;
        p.m_paused = false;
        if (clearParticles) p.m_particles.clear();
    });
}

void ParticleSystem::clear(bool withChildren) {
    forFamily(withChildren, [](ParticleSystem& p) { p.m_particles.clear(); });
}

void ParticleSystem::simulate(float t, bool withChildren, bool restart) {
    forFamily(withChildren, [t, restart](ParticleSystem& p) {
        if (restart) {
            p.m_particles.clear();
            p.m_time = 0.0f;
            p.m_emitDebt = 0.0f;
            p.m_playing = true;
        }
        p.advance(t);
        p.m_paused = true;
    });
}

void ParticleSystem::advance(float dt) {
    while (dt > 0.0f) {
        float s = std::min(dt, kMaxStep);
        step(s);
        dt -= s;
    }
}

void ParticleSystem::step(float dt) {
    // Age and move what is alive first, so a particle born this step starts at its emitter.
    Vec3 gravity = kGravity * gravityModifier;
    if (gravityModifier != 0.0f && simulationSpace == SimulationSpace::Local && isAttached())
        gravity = transform().inverseTransformDirection(gravity);
    // Drag per step as the exact decay over dt, so split steps slow a particle as one long one.
    float keep = drag > 0.0f ? std::exp(-drag * dt) : 1.0f;
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity = p.velocity * keep + gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!isEmitting()) return;
    float before = m_time;
    m_time += dt;
    m_emitDebt += rateOverTime * dt;
    // The small allowance keeps float rounding from dropping a particle that is due exactly now.
    int count = static_cast<int>(m_emitDebt + 1e-4f);
    m_emitDebt -= static_cast<float>(count);
    for (const ParticleBurst& burst : bursts)
        if (burst.time >= before && burst.time < m_time) count += burst.count;
    emit(count);
    if (m_time >= duration) {
        if (looping) {
            m_time -= duration;
            // A burst at the very start of the next cycle.
            for (const ParticleBurst& burst : bursts)
                if (burst.time < m_time) emit(burst.count);
        } else {
            m_playing = false;
        }
    }
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < maxParticles; ++i)
        spawn();
}

void ParticleSystem::spawn() {
    Particle p;
    p.lifetime = startLifetime.sample();
    float speed = startSpeed.sample();
    p.size = startSize.sample();
    p.colour = startColour.sample();
    Vec3 position(0.0f), direction = kForward;
    switch (shape) {
    case EmitterShape::Sphere:
        position = Random::insideUnitSphere() * radius;
        direction = glm::length(position) > 1e-6f ? glm::normalize(position) : Random::onUnitSphere();
        break;
    case EmitterShape::Cone: {
        Vec2 disc = Random::insideUnitCircle();
        position = Vec3(disc * radius, 0.0f);
        // Spread grows with the distance from the axis, up to the cone's angle at the rim.
        float tilt = std::tan(glm::radians(std::clamp(angle, 0.0f, 89.0f)));
        direction = glm::normalize(Vec3(disc * tilt, 1.0f));
        break;
    }
    case EmitterShape::Box:
        position = Vec3(Random::range(-0.5f, 0.5f), Random::range(-0.5f, 0.5f), Random::range(-0.5f, 0.5f)) *
                   boxSize;
        break;
    }
    if (p.lifetime <= 0.0f) return; // no life, no particle (an exhaust turned off)
    p.velocity = direction * speed;
    p.position = position;
    if (simulationSpace == SimulationSpace::World && isAttached()) {
        p.position = transform().transformPoint(position);
        p.velocity = transform().transformDirection(p.velocity);
    }
    m_particles.push_back(p);
}

void ParticleSystem::collect(RenderQueue& queue) const {
    if (m_particles.empty()) return;
    const Material& m = material ? *material : *defaultParticleMaterial();
    bool local = simulationSpace == SimulationSpace::Local;
    const Mat4 toWorld = transform().drawnMatrix();
    for (const Particle& p : m_particles) {
        Vec3 world = local ? Vec3(toWorld * Vec4(p.position, 1.0f)) : p.position;
        queue.addBillboard(m, world, sizeOf(p), colourOf(p));
    }
}

Vec4 ParticleSystem::colourOf(const Particle& p) const {
    float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    Vec4 colour = colourOverLifetime ? glm::mix(p.colour, endColour, life) : p.colour;
    if (fadeOut) colour.a *= 1.0f - life;
    return colour;
}

float ParticleSystem::sizeOf(const Particle& p) const {
    float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.size * (1.0f + (endSizeScale - 1.0f) * life);
}

} // namespace engine
