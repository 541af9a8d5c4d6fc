#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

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
    // Stopped and empty, the steps would change nothing.
    if (m_paused || (m_age.empty() && !isEmitting())) return;
    advance(Time::deltaTime() * playbackSpeed);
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
        if (clearParticles) p.clearParticles();
    });
}

void ParticleSystem::clear(bool withChildren) {
    forFamily(withChildren, [](ParticleSystem& p) { p.clearParticles(); });
}

void ParticleSystem::simulate(float t, bool withChildren, bool restart) {
    forFamily(withChildren, [t, restart](ParticleSystem& p) {
        if (restart) {
            p.clearParticles();
            p.m_time = 0.0f;
            p.m_emitDebt = 0.0f;
            p.m_playing = true;
        }
        p.advance(t);
        p.m_paused = true;
    });
}

void ParticleSystem::clearParticles() {
    m_position.clear();
    m_velocity.clear();
    m_movedTo.clear();
    m_age.clear();
    m_lifetime.clear();
    m_size.clear();
    m_colour.clear();
    m_motionLog.clear();
    m_logStart = m_logEnd;
}

void ParticleSystem::advance(float dt) {
    while (dt > 0.0f) {
        float s = std::min(dt, kMaxStep);
        step(s);
        dt -= s;
    }
}

// Inline: every step of a fast system comes here.
inline void ParticleSystem::logMotion(float dt, float keep, const Vec3& gravityStep) {
    // Alike to the bit, so a run repeats exactly the arithmetic of its steps.
    if (!m_motionLog.empty()) {
        Motion& last = m_motionLog.back();
        if (std::bit_cast<std::uint32_t>(last.dt) == std::bit_cast<std::uint32_t>(dt) &&
            std::bit_cast<std::uint32_t>(last.keep) == std::bit_cast<std::uint32_t>(keep) &&
            std::memcmp(&last.gravityStep, &gravityStep, sizeof(Vec3)) == 0 &&
            last.count < std::numeric_limits<std::uint32_t>::max()) {
            ++last.count;
            ++m_logEnd;
            return;
        }
    }
    if (m_motionLog.size() >= kMaxPendingMotions) catchUp();
    m_motionLog.push_back({dt, keep, gravityStep, 1});
    ++m_logEnd;
}

void ParticleSystem::step(float dt) {
    // Age and move what is alive first, so a particle born this step starts at its emitter.
    const std::size_t n = m_age.size();
    if (n > 0) {
        float* age = m_age.data();
        const float* lifetime = m_lifetime.data();
        unsigned dead = 0;
        for (std::size_t i = 0; i < n; ++i) {
            age[i] += dt;
            dead += unsigned(age[i] >= lifetime[i]);
        }
        if (dead > 0) removeDead(dead);
    }
    if (!m_age.empty()) {
        Vec3 gravity = kGravity * gravityModifier;
        if (gravityModifier != 0.0f && simulationSpace == SimulationSpace::Local && isAttached())
            gravity = transform().inverseTransformDirection(gravity);
        // Drag per step as the exact decay over dt, so split steps slow a particle as one long one.
        float keep = drag > 0.0f ? std::exp(-drag * dt) : 1.0f;
        logMotion(dt, keep, gravity * dt);
    }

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

// Keeps the survivors in birth order, so the oldest particle's pending steps start the log.
void ParticleSystem::removeDead(std::size_t deadCount) {
    const std::size_t n = m_age.size();
    auto dead = [this](std::size_t i) { return m_age[i] >= m_lifetime[i]; };
    std::size_t first = 0;
    while (first < n && !dead(first))
        ++first;
    std::size_t end = first;
    while (end < n && dead(end))
        ++end;
    std::size_t kept = first;
    if (first == 0 && end == deadCount) {
        // The oldest died and nobody else: the usual case, one move per array.
        auto dropFront = [end](auto& v) { v.erase(v.begin(), v.begin() + std::ptrdiff_t(end)); };
        dropFront(m_position);
        dropFront(m_velocity);
        dropFront(m_movedTo);
        dropFront(m_age);
        dropFront(m_lifetime);
        dropFront(m_size);
        dropFront(m_colour);
        kept = n - end;
    } else {
        for (std::size_t i = end; i < n; ++i) {
            if (dead(i)) continue;
            m_position[kept] = m_position[i];
            m_velocity[kept] = m_velocity[i];
            m_movedTo[kept] = m_movedTo[i];
            m_age[kept] = m_age[i];
            m_lifetime[kept] = m_lifetime[i];
            m_size[kept] = m_size[i];
            m_colour[kept] = m_colour[i];
            ++kept;
        }
        m_position.resize(kept);
        m_velocity.resize(kept);
        m_movedTo.resize(kept);
        m_age.resize(kept);
        m_lifetime.resize(kept);
        m_size.resize(kept);
        m_colour.resize(kept);
    }
    // Entries wholly before the oldest survivor's steps are owed to no one.
    if (kept == 0) {
        m_motionLog.clear();
        m_logStart = m_logEnd;
        return;
    }
    const std::uint64_t oldest = m_movedTo.front();
    std::size_t owed = 0;
    std::uint64_t start = m_logStart;
    while (owed < m_motionLog.size() && start + m_motionLog[owed].count <= oldest)
        start += m_motionLog[owed++].count;
    if (owed >= 16 && owed * 2 >= m_motionLog.size()) {
        m_motionLog.erase(m_motionLog.begin(), m_motionLog.begin() + std::ptrdiff_t(owed));
        m_logStart = start;
    }
}

void ParticleSystem::catchUp() const {
    if (m_motionLog.empty()) return;
    const Motion* log = m_motionLog.data();
    const std::size_t entries = m_motionLog.size();
    // Particles are in birth order, so each one's first pending entry is at or after the last's.
    std::size_t first = 0;
    std::uint64_t firstStart = m_logStart;
    for (std::size_t i = 0; i < m_age.size(); ++i) {
        while (first < entries && firstStart + log[first].count <= m_movedTo[i])
            firstStart += log[first++].count;
        Vec3 p = m_position[i], v = m_velocity[i];
        std::uint64_t skip = m_movedTo[i] - firstStart; // steps of the first entry already applied
        for (std::size_t e = first; e < entries; ++e) {
            const Motion& m = log[e];
            for (std::uint64_t s = skip; s < m.count; ++s) {
                v = v * m.keep + m.gravityStep;
                p += v * m.dt;
            }
            skip = 0;
        }
        m_position[i] = p;
        m_velocity[i] = v;
        m_movedTo[i] = m_logEnd;
    }
    m_motionLog.clear();
    m_logStart = m_logEnd;
}

const std::vector<Particle>& ParticleSystem::particles() const {
    catchUp();
    m_snapshot.resize(m_age.size());
    for (std::size_t i = 0; i < m_snapshot.size(); ++i) {
        Particle& p = m_snapshot[i];
        p.position = m_position[i];
        p.velocity = m_velocity[i];
        p.age = m_age[i];
        p.lifetime = m_lifetime[i];
        p.size = m_size[i];
        p.colour = m_colour[i];
    }
    return m_snapshot;
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count && static_cast<int>(m_age.size()) < maxParticles; ++i)
        spawn();
}

void ParticleSystem::spawn() {
    const float lifetime = startLifetime.sample();
    const float speed = startSpeed.sample();
    const float size = startSize.sample();
    const Vec4 colour = startColour.sample();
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
        if (angle != m_tiltAngle) {
            m_tiltAngle = angle;
            m_tilt = std::tan(glm::radians(std::clamp(angle, 0.0f, 89.0f)));
        }
        direction = glm::normalize(Vec3(disc * m_tilt, 1.0f));
        break;
    }
    case EmitterShape::Box:
        position = Vec3(Random::range(-0.5f, 0.5f), Random::range(-0.5f, 0.5f), Random::range(-0.5f, 0.5f)) *
                   boxSize;
        break;
    }
    if (lifetime <= 0.0f) return; // no life, no particle (an exhaust turned off)
    Vec3 velocity = direction * speed;
    if (simulationSpace == SimulationSpace::World && isAttached()) {
        position = transform().transformPoint(position);
        velocity = transform().transformDirection(velocity);
    }
    m_position.push_back(position);
    m_velocity.push_back(velocity);
    m_movedTo.push_back(m_logEnd);
    m_age.push_back(0.0f);
    m_lifetime.push_back(lifetime);
    m_size.push_back(size);
    m_colour.push_back(colour);
}

void ParticleSystem::collect(RenderQueue& queue) const {
    if (m_age.empty()) return;
    catchUp();
    const Material& m = material ? *material : *defaultParticleMaterial();
    bool local = simulationSpace == SimulationSpace::Local;
    const Mat4 toWorld = transform().drawnMatrix();
    for (std::size_t i = 0; i < m_age.size(); ++i) {
        Vec3 world = local ? Vec3(toWorld * Vec4(m_position[i], 1.0f)) : m_position[i];
        queue.addBillboard(m, world, sizeAt(m_size[i], m_age[i], m_lifetime[i]),
                           colourAt(m_colour[i], m_age[i], m_lifetime[i]));
    }
}

Vec4 ParticleSystem::colourAt(const Vec4& start, float age, float lifetime) const {
    float life = std::clamp(age / lifetime, 0.0f, 1.0f);
    Vec4 colour = colourOverLifetime ? glm::mix(start, endColour, life) : start;
    if (fadeOut) colour.a *= 1.0f - life;
    return colour;
}

float ParticleSystem::sizeAt(float start, float age, float lifetime) const {
    float life = std::clamp(age / lifetime, 0.0f, 1.0f);
    return start * (1.0f + (endSizeScale - 1.0f) * life);
}

Vec4 ParticleSystem::colourOf(const Particle& p) const {
    return colourAt(p.colour, p.age, p.lifetime);
}

float ParticleSystem::sizeOf(const Particle& p) const {
    return sizeAt(p.size, p.age, p.lifetime);
}

} // namespace engine
