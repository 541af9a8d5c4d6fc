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

// Room, at the first spawn, for what the system holds at its rate and longest life (half as much
// again, and never less than 64 or more than its cap), and for a motion log of some length, so
// its spawns and steps in play grow nothing; a cap's worth for each would cost a level's
// systems hundreds of kilobytes they never use.
void ParticleSystem::reserveRoom() {
    int bursting = 0;
    for (const ParticleBurst& burst : bursts)
        bursting += std::max(burst.count, 0);
    const float life = std::max(startLifetime.min, startLifetime.max);
    float wanted = (rateOverTime * life + float(bursting)) * 1.5f + 1.0f;
    if (!(wanted >= 64.0f)) wanted = 64.0f; // NaN too
    const float cap = float(std::max(maxParticles, 1));
    const std::size_t room = std::size_t(std::min(wanted, cap));
    forEachField([room](auto& v) { v.reserve(room); });
    m_motionLog.reserve(64);
}

void ParticleSystem::update() {
    // Stopped and empty, the steps would change nothing.
    if (m_paused || (particleCount() == 0 && !isEmitting())) return;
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
    forEachField([](auto& v) { v.clear(); });
    m_head = 0;
    m_dead = 0;
    m_motionLog.clear();
    m_logStart = m_logEnd;
}

// Inline: every step of a fast system comes here.
inline void ParticleSystem::logMotion(float dt, float keep, const Vec3& gravityStep, std::uint32_t steps) {
    // Alike to the bit, so a run repeats exactly the arithmetic of its steps.
    if (!m_motionLog.empty()) {
        Motion& last = m_motionLog.back();
        if (std::bit_cast<std::uint32_t>(last.dt) == std::bit_cast<std::uint32_t>(dt) &&
            std::bit_cast<std::uint32_t>(last.keep) == std::bit_cast<std::uint32_t>(keep) &&
            std::memcmp(&last.gravityStep, &gravityStep, sizeof(Vec3)) == 0 &&
            last.count <= std::numeric_limits<std::uint32_t>::max() - steps) {
            last.count += steps;
            m_logEnd += steps;
            return;
        }
    }
    if (m_motionLog.size() >= kMaxPendingMotions) catchUp();
    m_motionLog.push_back({dt, keep, gravityStep, steps});
    m_logEnd += steps;
}

// The gravity and drag of a step of dt, worked out once per advance and per step length.
inline void ParticleSystem::prepareMotion(float dt, StepConstants& c) {
    if (!c.gravityKnown) {
        c.gravityKnown = true;
        c.gravity = kGravity * gravityModifier;
        if (gravityModifier != 0.0f && simulationSpace == SimulationSpace::Local && isAttached())
            c.gravity = transform().inverseTransformDirection(c.gravity);
        c.dtBits = ~std::bit_cast<std::uint32_t>(dt);
    }
    if (std::bit_cast<std::uint32_t>(dt) != c.dtBits) {
        c.dtBits = std::bit_cast<std::uint32_t>(dt);
        // Drag per step as the exact decay over dt, so split steps slow a particle as one long one.
        c.keep = drag > 0.0f ? std::exp(-drag * dt) : 1.0f;
        c.gravityStep = c.gravity * dt;
    }
}

inline void ParticleSystem::step(float dt, StepConstants& c) {
    // Age and move what is alive first, so a particle born this step starts at its emitter.
    const std::size_t n = m_age.size() - m_head;
    if (n > 0) {
        float* age = m_age.data() + m_head;
        const float* lifetime = m_lifetime.data() + m_head;
        unsigned dead = 0;
        for (std::size_t i = 0; i < n; ++i) {
            age[i] += dt;
            dead += unsigned(age[i] >= lifetime[i]);
        }
        if (dead > m_dead) removeDead(dead);
    }
    if (m_age.size() > m_head) {
        prepareMotion(dt, c);
        logMotion(dt, c.keep, c.gravityStep);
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

void ParticleSystem::advance(float dt) {
    StepConstants constants;
    float steps[kBatchSteps];
    while (dt > 0.0f) {
        int count = 0;
        while (dt > 0.0f && count < kBatchSteps) {
            float s = std::min(dt, kMaxStep);
            steps[count++] = s;
            dt -= s;
        }
        if (!advanceTogether(steps, count, constants))
            for (int i = 0; i < count; ++i)
                step(steps[i], constants);
    }
}

// The steps' work done all at once, to the same bits as step() one by one: each particle adds the
// steps to its age in order, spawns draw their random numbers in the same order, and the dead
// go at the end. Refused (false, nothing changed) when the cap could turn a spawn away, since
// then who died at which step matters.
bool ParticleSystem::advanceTogether(const float* steps, int count, StepConstants& c) {
    // The emission plan, on copies: the steps at which some are born, and how many.
    int bornAt[kBatchSteps];
    int born[kBatchSteps];
    int births = 0;
    float time = m_time, debt = m_emitDebt;
    bool playing = m_playing;
    std::size_t total = 0;
    if (emissionEnabled) {
        const bool withBursts = !bursts.empty();
        for (int j = 0; j < count && playing; ++j) {
            const float dt = steps[j];
            const float before = time;
            time += dt;
            debt += rateOverTime * dt;
            int n = static_cast<int>(debt + 1e-4f);
            debt -= static_cast<float>(n);
            if (withBursts)
                for (const ParticleBurst& burst : bursts)
                    if (burst.time >= before && burst.time < time) n += burst.count;
            n = std::max(n, 0);
            if (time >= duration) {
                if (looping) {
                    time -= duration;
                    for (const ParticleBurst& burst : bursts)
                        if (burst.time < time) n += std::max(burst.count, 0);
                } else {
                    playing = false;
                }
            }
            if (n > 0) {
                bornAt[births] = j;
                born[births++] = n;
                total += std::size_t(n);
            }
        }
    }
    const std::size_t live = particleCount();
    if (live + total > std::size_t(std::max(maxParticles, 0))) return false;
    m_time = time;
    m_emitDebt = debt;
    m_playing = playing;

    // Age the living by every step, each particle in step order, eight at a time in vector lanes.
    using Lanes = float __attribute__((vector_size(16)));
    float* age = m_age.data();
    const std::size_t end = m_age.size();
    std::size_t i = m_head;
    for (; i + 8 <= end; i += 8) {
        Lanes a, b;
        std::memcpy(&a, age + i, sizeof a);
        std::memcpy(&b, age + i + 4, sizeof b);
        for (int j = 0; j < count; ++j) {
            const float s = steps[j];
            const Lanes step = {s, s, s, s};
            a += step;
            b += step;
        }
        std::memcpy(age + i, &a, sizeof a);
        std::memcpy(age + i + 4, &b, sizeof b);
    }
    for (; i < end; ++i) {
        float a = age[i];
        for (int j = 0; j < count; ++j)
            a += steps[j];
        age[i] = a;
    }

    // Motion from the first step someone is alive through: a step nobody lives through is owed to
    // no one, so logging it changes nothing. Equal steps go in as one run.
    int firstLogged = count;
    if (live > 0)
        firstLogged = 0;
    else if (births > 0)
        firstLogged = bornAt[0] + 1;
    if (firstLogged < count && m_motionLog.size() + std::size_t(count) >= kMaxPendingMotions) catchUp();
    const std::uint64_t logStart = m_logEnd;
    for (int j = firstLogged; j < count;) {
        int run = j + 1;
        while (run < count &&
               std::bit_cast<std::uint32_t>(steps[run]) == std::bit_cast<std::uint32_t>(steps[j]))
            ++run;
        prepareMotion(steps[j], c);
        logMotion(steps[j], c.keep, c.gravityStep, std::uint32_t(run - j));
        j = run;
    }

    // The newborns, each aged by the steps after its own.
    for (int b = 0; b < births; ++b) {
        const int j = bornAt[b];
        float a = 0.0f;
        for (int k = j + 1; k < count; ++k)
            a += steps[k];
        const std::uint64_t movedTo = logStart + std::uint64_t(std::max(0, j - firstLogged + 1));
        for (int n = 0; n < born[b]; ++n) {
            if (spawn()) {
                m_age.back() = a;
                m_movedTo.back() = movedTo;
            }
        }
    }

    unsigned dead = 0;
    for (std::size_t k = m_head; k < m_age.size(); ++k)
        dead += unsigned(m_age[k] >= m_lifetime[k]);
    if (dead > m_dead) removeDead(dead);
    return true;
}

// deadCount: the dead from the head on, those already there included. Keeps the survivors in
// birth order, so the oldest particle's pending steps start the log.
void ParticleSystem::removeDead(std::size_t deadCount) {
    const std::size_t n = m_age.size();
    // The oldest dead, the usual case, go by moving the head past them.
    while (m_head < n && m_age[m_head] >= m_lifetime[m_head]) {
        ++m_head;
        --deadCount;
    }
    m_dead = deadCount;
    if (m_head == n) {
        clearParticles();
        return;
    }
    if (m_dead * 2 > n - m_head - m_dead) closeUp();
    // Entries wholly before the oldest survivor's steps are owed to no one.
    // A short log is left alone: walking it would cost more than it holds.
    if (m_motionLog.size() < 32) return;
    const std::uint64_t oldest = m_movedTo[m_head];
    std::size_t owed = 0;
    std::uint64_t start = m_logStart;
    while (owed < m_motionLog.size() && start + m_motionLog[owed].count <= oldest)
        start += m_motionLog[owed++].count;
    if (owed >= 16 && owed * 2 >= m_motionLog.size()) {
        m_motionLog.erase(m_motionLog.begin(), m_motionLog.begin() + std::ptrdiff_t(owed));
        m_logStart = start;
    }
}

// The dead behind the head go, the survivors closing up in birth order.
void ParticleSystem::closeUp() {
    const std::size_t n = m_age.size();
    auto dead = [this](std::size_t i) { return m_age[i] >= m_lifetime[i]; };
    std::size_t kept = m_head;
    while (kept < n && !dead(kept))
        ++kept;
    for (std::size_t i = kept; i < n; ++i) {
        if (dead(i)) continue;
        forEachField([kept, i](auto& v) { v[kept] = v[i]; });
        ++kept;
    }
    forEachField([kept](auto& v) { v.resize(kept); });
    m_dead = 0;
}

// Drops the dead slots before the head, one move per array.
void ParticleSystem::dropFront() {
    forEachField([this](auto& v) { v.erase(v.begin(), v.begin() + std::ptrdiff_t(m_head)); });
    m_head = 0;
}

void ParticleSystem::catchUp() const {
    if (m_motionLog.empty()) return;
    const Motion* log = m_motionLog.data();
    const std::size_t entries = m_motionLog.size();
    // Particles are in birth order, so each one's first pending entry is at or after the last's.
    std::size_t first = 0;
    std::uint64_t firstStart = m_logStart;
    for (std::size_t i = m_head; i < m_age.size(); ++i) {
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
    m_snapshot.resize(particleCount());
    for (std::size_t j = 0, i = m_head; j < m_snapshot.size(); ++j, ++i) {
        while (m_age[i] >= m_lifetime[i])
            ++i;
        Particle& p = m_snapshot[j];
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
    for (int i = 0; i < count && static_cast<int>(particleCount()) < maxParticles; ++i)
        spawn();
}

bool ParticleSystem::spawn() {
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
    if (lifetime <= 0.0f) return false; // no life, no particle (an exhaust turned off)
    Vec3 velocity = direction * speed;
    if (simulationSpace == SimulationSpace::World && isAttached()) {
        position = transform().transformPoint(position);
        velocity = transform().transformDirection(velocity);
    }
    if (m_age.size() == m_age.capacity()) {
        if (m_head > 0 || m_dead > 0) {
            if (m_dead > 0) closeUp();
            dropFront();
        } else if (m_age.empty()) {
            reserveRoom();
        }
    }
    m_position.push_back(position);
    m_velocity.push_back(velocity);
    m_movedTo.push_back(m_logEnd);
    m_age.push_back(0.0f);
    m_lifetime.push_back(lifetime);
    m_size.push_back(size);
    m_colour.push_back(colour);
    return true;
}

void ParticleSystem::collect(RenderQueue& queue) const {
    if (particleCount() == 0) return;
    catchUp();
    const Material& m = material ? *material : *defaultParticleMaterial();
    bool local = simulationSpace == SimulationSpace::Local;
    const Mat4 toWorld = transform().drawnMatrix();
    for (std::size_t i = m_head; i < m_age.size(); ++i) {
        if (m_age[i] >= m_lifetime[i]) continue;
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
