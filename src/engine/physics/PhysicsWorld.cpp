#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::toBt;
using detail::toQuat;
using detail::toVec3;

namespace {

constexpr std::uint64_t kNever = ~std::uint64_t(0);
// userIndex2 of a collision object (see markRestingObjects): whether it rests since the last
// step, or moved only as part of the piece under its topmost transform.
constexpr int kResting = 1;
constexpr int kCarried = 2;
// Points of a pair carried as one piece are tested afresh this often all the same, so rounding
// in the kept normals never builds up.
constexpr int kCarriedSteps = 16;
using PairKey = std::pair<std::uint64_t, std::uint64_t>;

PairKey keyOf(std::uint64_t a, std::uint64_t b) {
    return a < b ? PairKey(a, b) : PairKey(b, a);
}

struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const {
        return std::hash<std::uint64_t>{}(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
    }
};

BodyRecord* bodyOf(const btCollisionObject* o) {
    if (o->getUserIndex() == detail::kBodyObject) return static_cast<BodyRecord*>(o->getUserPointer());
    if (o->getUserIndex() == detail::kColliderObject)
        return static_cast<ColliderRecord*>(o->getUserPointer())->body;
    return nullptr;
}

// The collider a contact or hit belongs to; childIndex names the compound child of a body.
ColliderRecord* colliderOf(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == detail::kColliderObject)
        return static_cast<ColliderRecord*>(o->getUserPointer());
    if (o->getUserIndex() == detail::kBodyObject) {
        auto* body = static_cast<BodyRecord*>(o->getUserPointer());
        if (body->solids.size() == 1) return body->solids[0];
        if (childIndex >= 0 && childIndex < static_cast<int>(body->solids.size()))
            return body->solids[childIndex];
    }
    return nullptr;
}

btTransform poseOf(const Transform& t) {
    return btTransform(toBt(glm::normalize(t.rotation())), toBt(t.position()));
}

int layerOf(const ColliderRecord& r) {
    return r.collider->gameObject().layer();
}

// Compares values with those noted at the last look and notes them in their place: what a
// pose was worked out from, so it is worked out again only when one of them changed.
struct InputNotes {
    std::vector<float>& seen;
    std::size_t n = 0;
    bool changed = false;

    void note(float v) {
        if (n == seen.size()) {
            seen.push_back(v);
            changed = true;
        } else if (seen[n] != v) {
            seen[n] = v;
            changed = true;
        }
        ++n;
    }
    void note(const Vec3& v) {
        for (int k = 0; k < 3; ++k)
            note(v[k]);
    }
    void noteLocalPose(const Transform& t) {
        note(t.localPosition());
        for (int k = 0; k < 4; ++k)
            note(t.localRotation()[k]);
        note(t.localScale());
    }
    // True when any value differed from the last look, or their number did.
    bool end() {
        if (n != seen.size()) {
            seen.resize(n);
            changed = true;
        }
        return changed;
    }
};

} // namespace

struct PhysicsWorld::Impl {
    // The dispatcher knows its world, so the near callback can reach it.
    struct Dispatcher : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        Impl* impl = nullptr;
        // Bullet skips pairs of two sleeping objects; here a sleeping object is one that keeps
        // still (see markRestingObjects), and nearCallback decides which of its pairs to test.
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            return a->checkCollideWith(b) && b->checkCollideWith(a);
        }
    };

    // Bullet's world walks every object it holds (a level's scenery is most of them) to find the
    // few that move; these walks go straight to the bodies and their objects, in Bullet's order.
    struct World : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        Impl* impl = nullptr;

        // Static objects always sleep (see placeOwnObject), and one moved is re-boxed where it is
        // moved; the awake objects are bodies and their triggers.
        void updateAabbs() override {
            if (impl->orderDirty || m_forceUpdateAllAabbs) {
                btDiscreteDynamicsWorld::updateAabbs();
                return;
            }
            std::vector<btCollisionObject*>& awake = impl->awakeScratch;
            awake.clear();
            for (BodyRecord* b : impl->bodyOrder)
                if (b->inWorld && b->body->isActive()) awake.push_back(b->body.get());
            for (ColliderRecord* rec : impl->currentBodyColliders())
                if (rec->inWorld && rec->object && rec->object->isActive())
                    awake.push_back(rec->object.get());
            for (BodyRecord* c : impl->carriers)
                if (c->carried->inWorld && c->carried->body->isActive())
                    awake.push_back(c->carried->body.get());
            // Re-boxed in the order of Bullet's own walk, which shapes its tree and so its pairs.
            for (std::size_t i = 1; i < awake.size(); ++i)
                for (std::size_t j = i;
                     j > 0 && awake[j]->getWorldArrayIndex() < awake[j - 1]->getWorldArrayIndex(); --j)
                    std::swap(awake[j], awake[j - 1]);
            for (btCollisionObject* o : awake)
                updateSingleAabb(o);
        }

        void saveKinematicState(btScalar timeStep) override {
            if (impl->orderDirty) {
                btDiscreteDynamicsWorld::saveKinematicState(timeStep);
                return;
            }
            for (BodyRecord* b : impl->bodyOrder) {
                btRigidBody& body = *b->body;
                // A rider's own body is out of the world but keeps its velocity as if it were in.
                if (b->carrier)
                    detail::deferKinematicState(*b, timeStep);
                else if (b->inWorld && body.getActivationState() != ISLAND_SLEEPING &&
                         body.isKinematicObject())
                    body.saveKinematicState(timeStep);
            }
            for (BodyRecord* c : impl->carriers) {
                btRigidBody& body = *c->carried->body;
                if (c->carried->inWorld && body.getActivationState() != ISLAND_SLEEPING)
                    body.saveKinematicState(timeStep);
            }
        }
    };

    // A static or kinematic object that keeps still sleeps: Bullet leaves its bounds (still
    // right) alone, and the broadphase files it with the scenery after a couple of steps. A move
    // wakes it at once, so queries and the next step see its new bounds.
    static void wake(btCollisionObject& o) {
        if (o.getActivationState() != DISABLE_DEACTIVATION) o.forceActivationState(DISABLE_DEACTIVATION);
    }
    static void settle(btCollisionObject& o, int mark) {
        if (mark & kResting)
            o.forceActivationState(ISLAND_SLEEPING);
        else
            wake(o);
    }

    static void clearManifolds(btBroadphasePair& pair) {
        if (!pair.m_algorithm) return;
        // Kept between calls: a fresh array would take memory from the heap for every pair.
        static thread_local btManifoldArray manifolds;
        manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i)
            manifolds[i]->clearManifold();
    }

    static const Transform* topOf(const btCollisionObject* o) {
        if (o->getUserIndex() == detail::kColliderObject)
            return static_cast<const ColliderRecord*>(o->getUserPointer())->carry.top;
        if (o->getUserIndex() == detail::kBodyObject)
            return static_cast<const BodyRecord*>(o->getUserPointer())->carry.top;
        return nullptr;
    }

    static const btTransform* poseBeforeOf(const btCollisionObject* o) {
        if (o->getUserIndex() == detail::kColliderObject)
            return &static_cast<const ColliderRecord*>(o->getUserPointer())->rest.before;
        if (o->getUserIndex() == detail::kBodyObject)
            return &static_cast<const BodyRecord*>(o->getUserPointer())->rest.before;
        return nullptr;
    }

    // Moves the points of a pair carried as one piece along with it: Bullet keeps each point in
    // both objects' frames but the normal in the world, so the normal turns with its object.
    static void carryManifolds(btBroadphasePair& pair) {
        static thread_local btManifoldArray manifolds;
        manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i) {
            btPersistentManifold& m = *manifolds[i];
            const btTransform* before = poseBeforeOf(m.getBody1());
            if (before) {
                const btMatrix3x3 turn =
                    m.getBody1()->getWorldTransform().getBasis() * before->getBasis().transpose();
                for (int j = 0; j < m.getNumContacts(); ++j) {
                    btManifoldPoint& p = m.getContactPoint(j);
                    p.m_normalWorldOnB = (turn * p.m_normalWorldOnB).normalized();
                }
            }
            m.refreshContactPoints(m.getBody0()->getWorldTransform(), m.getBody1()->getWorldTransform());
        }
    }

    // Drops contacts of pairs that may not touch; stale manifold points would otherwise keep pushing.
    // A pair's m_internalTmpValue is 1 while it is settled without Bullet's contact test, 0 after
    // Bullet's test and -n after n steps that kept the points of that test.
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
        auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!objectsMayTouch(a, b)) {
            clearManifolds(pair);
            return;
        }
        const int markA = a->getUserIndex2();
        const int markB = b->getUserIndex2();
        const bool pointsKept = pair.m_algorithm && pair.m_internalTmpValue <= 0;
        // Two objects that neither move nor change touch as they did: Bullet's points stay valid.
        if (pointsKept && (markA & kResting) && (markB & kResting)) return;
        // Two that moved as one piece (the parts of a plane in flight) touch as they did too, at
        // points that moved with them.
        if (pointsKept && (markA & kCarried) && (markB & kCarried) &&
            pair.m_internalTmpValue > -kCarriedSteps && topOf(a) == topOf(b)) {
            carryManifolds(pair);
            --pair.m_internalTmpValue;
            return;
        }
        bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
        // Two objects that nothing pushes apart and that no behaviour hears (a radar head turning
        // against its own mast) need no contacts at all; once a behaviour that hears them is
        // added, the pair starts afresh.
        if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject() && !heard(a, trigger) &&
            !heard(b, trigger)) {
            clearManifolds(pair);
            pair.m_internalTmpValue = 1;
            return;
        }
        // Most pairs the broadphase finds lie well inside a box (a trigger pair only asks whether
        // the shapes overlap: a level's bounds, a landing zone) or well clear of a box or the
        // ground; neither needs contact points.
        if (static_cast<Dispatcher&>(dispatcher).impl->settleWithoutContacts(a, b, trigger)) {
            clearManifolds(pair);
            pair.m_internalTmpValue = 1;
            return;
        }
        pair.m_internalTmpValue = 0;
        // Where nothing pushes the shapes apart (triggers, two bodies that follow their transforms,
        // or one of those against a static) Bullet's kept points would only be refreshed, not
        // re-tested, and would report a shape that has passed right through as still touching:
        // such pairs start every step from fresh points.
        if (trigger || (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()))
            clearManifolds(pair);
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }

    // Whether a behaviour hears the trigger or collision notifications of any collider the
    // object stands for.
    static bool heard(const btCollisionObject* o, bool trigger) {
        if (o->getUserIndex() == detail::kColliderObject)
            return !receiversOf(*static_cast<ColliderRecord*>(o->getUserPointer()), trigger).empty();
        if (o->getUserIndex() != detail::kBodyObject) return true;
        for (ColliderRecord* rec : static_cast<const BodyRecord*>(o->getUserPointer())->solids)
            if (!receiversOf(*rec, trigger).empty()) return true;
        return false;
    }

    // ---- overlaps without contact points ------------------------------------------------------

    // Calls visit(record, shape, pose) for each collider shape an object stands for; false when
    // the object cannot be taken apart that way.
    template <class Visit> static bool forEachPiece(const btCollisionObject* o, Visit&& visit) {
        if (o->getUserIndex() == detail::kColliderObject) {
            visit(static_cast<ColliderRecord*>(o->getUserPointer()), o->getCollisionShape(),
                  o->getWorldTransform());
            return true;
        }
        if (o->getUserIndex() != detail::kBodyObject) return false;
        auto* body = static_cast<BodyRecord*>(o->getUserPointer());
        if (body->direct) {
            visit(body->solids[0], o->getCollisionShape(), o->getWorldTransform());
            return true;
        }
        const btCompoundShape* compound = body->compound.get();
        if (!compound || o->getCollisionShape() != compound || body->solids.empty() ||
            compound->getNumChildShapes() != static_cast<int>(body->solids.size()))
            return false;
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            visit(body->solids[std::size_t(i)], compound->getChildShape(i),
                  o->getWorldTransform() * compound->getChildTransform(i));
        return true;
    }

    // The body an object stands for when its shape is the compound of the body's solid parts,
    // child for part, as forEachPiece visits them; null otherwise.
    static const BodyRecord* compoundOf(const btCollisionObject* o) {
        if (o->getUserIndex() != detail::kBodyObject) return nullptr;
        auto* body = static_cast<const BodyRecord*>(o->getUserPointer());
        const btCompoundShape* compound = body->compound.get();
        if (body->direct || !compound || o->getCollisionShape() != compound || body->solids.empty() ||
            compound->getNumChildShapes() != static_cast<int>(body->solids.size()))
            return nullptr;
        return body;
    }

    // How near Bullet keeps contact points for the object's shape (it takes the smaller of a pair's).
    static btScalar reachOf(const btCollisionObject* o) {
        if (o->getUserIndex() == detail::kColliderObject)
            return static_cast<const ColliderRecord*>(o->getUserPointer())->contactReach;
        if (o->getUserIndex() != detail::kBodyObject) return BT_LARGE_FLOAT;
        auto* body = static_cast<const BodyRecord*>(o->getUserPointer());
        return body->direct ? body->solids[0]->contactReach : body->contactReach;
    }

    static btScalar contactReachOf(const btCollisionShape& shape) {
        return shape.getContactBreakingThreshold(gContactBreakingThreshold);
    }

    enum class Overlap { Inside, Clear, Unsure };

    // Where a shape lies against a box, judged by its bounding box with room for Bullet's
    // margins and rounding: only a plain answer may stand in for the contact test.
    static Overlap againstBox(const btBoxShape& box, const btTransform& boxPose,
                              const btCollisionShape& shape, const btTransform& pose, btScalar room) {
        const btVector3 half = box.getHalfExtentsWithMargin();
        btVector3 lo, hi;
        shape.getAabb(boxPose.inverseTimes(pose), lo, hi);
        room += 1e-5f * half.maxAxis();
        bool inside = true;
        for (int k = 0; k < 3; ++k) {
            if (lo[k] > half[k] + room || hi[k] < -half[k] - room) return Overlap::Clear;
            if (lo[k] <= -half[k] + room || hi[k] >= half[k] - room) inside = false;
        }
        return inside ? Overlap::Inside : Overlap::Unsure;
    }

    // Whether a basis only swaps or flips axes (most volumes are placed unturned).
    static bool squareToWorld(const btMatrix3x3& m) {
        for (int r = 0; r < 3; ++r) {
            int units = 0;
            for (int c = 0; c < 3; ++c) {
                btScalar v = m[r][c];
                if (v == 1 || v == -1)
                    ++units;
                else if (v != 0)
                    return false;
            }
            if (units != 1) return false;
        }
        return true;
    }

    // As againstBox, for world bounds lo..hi and a box whose basis is square to the world.
    static Overlap boundsAgainstBox(const btBoxShape& box, const btTransform& boxPose, const btVector3& lo,
                                    const btVector3& hi, btScalar room) {
        const btVector3 half = boxPose.getBasis().absolute() * box.getHalfExtentsWithMargin();
        const btVector3& centre = boxPose.getOrigin();
        room += 1e-5f * half.maxAxis();
        bool inside = true;
        for (int k = 0; k < 3; ++k) {
            btScalar l = lo[k] - centre[k], h = hi[k] - centre[k];
            if (l > half[k] + room || h < -half[k] - room) return Overlap::Clear;
            if (l <= -half[k] + room || h >= half[k] - room) inside = false;
        }
        return inside ? Overlap::Inside : Overlap::Unsure;
    }

    // Shapes that contain their own origin.
    static bool centredOnOrigin(const btCollisionShape& shape) {
        switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
        case SPHERE_SHAPE_PROXYTYPE:
        case CAPSULE_SHAPE_PROXYTYPE:
        case CYLINDER_SHAPE_PROXYTYPE:
            return true;
        default:
            return false;
        }
    }

    // Whether the point at pose's origin lies inside the box by more than room on every axis.
    static bool centreInside(const btBoxShape& box, const btTransform& boxPose, const btTransform& pose,
                             btScalar room) {
        const btVector3 half = box.getHalfExtentsWithMargin();
        const btVector3 p = boxPose.invXform(pose.getOrigin());
        room += 1e-5f * half.maxAxis();
        for (int k = 0; k < 3; ++k)
            if (!(std::abs(p[k]) < half[k] - room)) return false;
        return true;
    }

    // Clear when the shape's bounding box lies above every height sample under it (each triangle
    // of the grid lies between its corners' heights), or beyond the grid.
    static Overlap againstHeights(const ColliderRecord& terrain, const btTransform& terrainPose,
                                  const btCollisionShape& shape, const btTransform& pose, btScalar room) {
        const int cols = terrain.heightColumns;
        const int rows = cols > 0 ? static_cast<int>(terrain.heights.size()) / cols : 0;
        const btVector3 scale = terrain.shape->getLocalScaling();
        if (cols < 2 || rows < 2 || !(scale.x() > 0) || !(scale.z() > 0)) return Overlap::Unsure;
        btVector3 lo, hi;
        shape.getAabb(terrainPose.inverseTimes(pose), lo, hi);
        // Bullet's grid is centred on its origin, rows of columns along x, rows along z.
        auto cell = [](btScalar v, btScalar step, int count) {
            return v / step + btScalar(count - 1) * 0.5f;
        };
        btScalar x0 = cell(lo.x() - room, scale.x(), cols), x1 = cell(hi.x() + room, scale.x(), cols);
        btScalar z0 = cell(lo.z() - room, scale.z(), rows), z1 = cell(hi.z() + room, scale.z(), rows);
        if (!(x1 >= 0 && z1 >= 0 && x0 <= btScalar(cols - 1) && z0 <= btScalar(rows - 1)))
            return std::isfinite(x0 + x1 + z0 + z1) ? Overlap::Clear : Overlap::Unsure;
        int i0 = std::max(0, static_cast<int>(std::floor(x0)));
        int i1 = std::min(cols - 1, static_cast<int>(std::ceil(x1)));
        int j0 = std::max(0, static_cast<int>(std::floor(z0)));
        int j1 = std::min(rows - 1, static_cast<int>(std::ceil(z1)));
        // Large footprints are left to Bullet rather than scanned here.
        if ((i1 - i0 + 1) * (j1 - j0 + 1) > 64) return Overlap::Unsure;
        float top = -std::numeric_limits<float>::infinity();
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
                top = std::max(top, terrain.heights[std::size_t(j) * std::size_t(cols) + std::size_t(i)]);
        btScalar surface = (top - terrain.heightMiddle) * scale.y();
        return lo.y() > surface + room + 1e-5f * std::abs(surface) ? Overlap::Clear : Overlap::Unsure;
    }

    // Decides a pair without Bullet's contact test when one side is a lone box or a height field
    // that the other side's shapes lie well clear of, or (for a trigger pair) well inside of a
    // box; the overlapping pieces of a trigger pair are kept for gatherContacts. Solid pairs are
    // only ever settled as apart: their points come from Bullet. False leaves the pair to Bullet.
    bool settleWithoutContacts(const btCollisionObject* a, const btCollisionObject* b, bool trigger) {
        for (int side = 0; side < 2; ++side) {
            const btCollisionObject* holder = side == 0 ? a : b;
            const btCollisionObject* other = side == 0 ? b : a;
            const btCollisionShape* shape = holder->getCollisionShape();
            ColliderRecord* holderRecord = const_cast<ColliderRecord*>(loneCollider(holder));
            if (!holderRecord || !shape) continue;
            bool box = shape->getShapeType() == BOX_SHAPE_PROXYTYPE;
            bool heights =
                shape->getShapeType() == TERRAIN_SHAPE_PROXYTYPE && holderRecord->shape.get() == shape;
            if (!box && !heights) continue;
            // Beyond the distance at which Bullet keeps or makes a contact point for the pair.
            btScalar room = 0.05f;
            if (!trigger)
                room += 2.0f * std::max(gContactBreakingThreshold, std::min(reachOf(holder), reachOf(other)));
            const btTransform& holderPose = holder->getWorldTransform();
            const ColliderRecord* lone = loneCollider(other);
            const BodyRecord* whole = compoundOf(other);
            // A box square to the world is first met with the bounds Bullet keeps for the other
            // object this step: they hold the whole of it with room to spare, so a plain answer
            // from them is the answer of the finer tests below.
            if (box && (whole || lone) && other->getBroadphaseHandle() &&
                squareToWorld(holderPose.getBasis())) {
                const btBroadphaseProxy& bounds = *other->getBroadphaseHandle();
                Overlap o = boundsAgainstBox(*static_cast<const btBoxShape*>(shape), holderPose,
                                             bounds.m_aabbMin, bounds.m_aabbMax, room);
                if (o == Overlap::Clear) return true;
                if (o == Overlap::Inside && trigger) {
                    if (whole) {
                        for (ColliderRecord* piece : whole->solids)
                            if (pairAllowed(*holderRecord, *piece)) overlaps.push_back({holderRecord, piece});
                    } else {
                        overlaps.push_back({holderRecord, const_cast<ColliderRecord*>(lone)});
                    }
                    return true;
                }
            }
            std::size_t first = overlaps.size();
            // A body of many parts is judged whole first, by its compound's bounds: all of it
            // clear, or (for a trigger) all of it inside, holds for each part as well.
            if (whole) {
                const btCollisionShape& all = *other->getCollisionShape();
                const btTransform& pose = other->getWorldTransform();
                Overlap o =
                    box ? againstBox(*static_cast<const btBoxShape*>(shape), holderPose, all, pose, room)
                        : againstHeights(*holderRecord, holderPose, all, pose, room);
                if (o == Overlap::Clear) return true;
                if (o == Overlap::Inside && trigger) {
                    for (ColliderRecord* piece : whole->solids)
                        if (pairAllowed(*holderRecord, *piece)) overlaps.push_back({holderRecord, piece});
                    return true;
                }
            }
            bool sure = true;
            bool known = forEachPiece(other, [&](ColliderRecord* piece, const btCollisionShape* pieceShape,
                                                 const btTransform& pose) {
                if (!sure || !piece || !pieceShape) {
                    sure = false;
                    return;
                }
                // A lone shape passed objectsMayTouch already; a body's parts are filtered one by one.
                if (piece != lone && !pairAllowed(*holderRecord, *piece)) return;
                Overlap o = box ? againstBox(*static_cast<const btBoxShape*>(shape), holderPose, *pieceShape,
                                             pose, room)
                                : againstHeights(*holderRecord, holderPose, *pieceShape, pose, room);
                // A trigger needs no points: a box, ball, capsule or cylinder whose centre lies
                // inside the box overlaps it, though it reaches out of it.
                if (o == Overlap::Unsure && trigger && box && centredOnOrigin(*pieceShape) &&
                    centreInside(*static_cast<const btBoxShape*>(shape), holderPose, pose, room))
                    o = Overlap::Inside;
                if (o == Overlap::Unsure || (o == Overlap::Inside && !trigger)) sure = false;
                if (o == Overlap::Inside) overlaps.push_back({holderRecord, piece});
            });
            if (known && sure) return true;
            overlaps.resize(first);
        }
        return false;
    }

    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return objectsMayTouch(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                   static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    };

    static bool recordsMayTouch(const ColliderRecord& a, const ColliderRecord& b) {
        if (!Physics::layersCollide(layerOf(a), layerOf(b))) return false;
        if (a.ignores == 0 || b.ignores == 0) return true;
        return !a.world->ignored.count(keyOf(a.id, b.id));
    }

    // The one collider an object stands for, or null for a compound (filtered child by child).
    static const ColliderRecord* loneCollider(const btCollisionObject* o) {
        if (o->getUserIndex() == detail::kColliderObject)
            return static_cast<const ColliderRecord*>(o->getUserPointer());
        auto* body = static_cast<const BodyRecord*>(o->getUserPointer());
        return body && body->direct ? body->solids[0] : nullptr;
    }

    // A body without solid colliders (its triggers are objects of their own) touches nothing.
    static bool emptyBody(const btCollisionObject* o) {
        return o->getUserIndex() == detail::kBodyObject &&
               static_cast<const BodyRecord*>(o->getUserPointer())->solids.empty();
    }

    // The object that carries the solids of the bodies riding one carrier.
    static bool isCarried(const btCollisionObject* o) {
        return o->getUserIndex() == detail::kBodyObject &&
               !static_cast<const BodyRecord*>(o->getUserPointer())->rigidbody;
    }

    // Calls visit(record) for each collider an object stands for (solids of a body).
    template <class Visit> static void forEachRecord(const btCollisionObject* o, Visit&& visit) {
        if (o->getUserIndex() == detail::kColliderObject)
            visit(static_cast<const ColliderRecord*>(o->getUserPointer()));
        else if (o->getUserIndex() == detail::kBodyObject)
            for (const ColliderRecord* rec : static_cast<const BodyRecord*>(o->getUserPointer())->solids)
                visit(rec);
    }

    // Whether any collider of one object may touch any of the other's: a carried object holds
    // parts of several bodies, which may be kept apart from the carrier's own colliders.
    static bool piecesMayTouch(const btCollisionObject* a, const btCollisionObject* b) {
        bool any = false;
        forEachRecord(a, [&](const ColliderRecord* x) {
            if (!any) forEachRecord(b, [&](const ColliderRecord* y) { any = any || pairAllowed(*x, *y); });
        });
        return any;
    }

    // A pair needs a body, never two parts of one body, and the layer matrix's consent.
    static bool objectsMayTouch(const btCollisionObject* a, const btCollisionObject* b) {
        BodyRecord* ba = bodyOf(a);
        BodyRecord* bb = bodyOf(b);
        if (!ba && !bb) return false;
        if (ba == bb) return false;
        if (emptyBody(a) || emptyBody(b)) return false;
        if (isCarried(a) || isCarried(b)) return piecesMayTouch(a, b);
        const ColliderRecord* ca = loneCollider(a);
        const ColliderRecord* cb = loneCollider(b);
        return ca && cb ? recordsMayTouch(*ca, *cb) : true;
    }

    // Bodies' compound children are filtered one by one through Bullet's global hooks.
    static bool childShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
        auto* ra = static_cast<const ColliderRecord*>(a->getUserPointer());
        auto* rb = static_cast<const ColliderRecord*>(b->getUserPointer());
        if (!ra || !rb) return true;
        return recordsMayTouch(*ra, *rb);
    }

    // A trigger pair found overlapping without Bullet's contact test in this step.
    struct OverlapFound {
        ColliderRecord* a;
        ColliderRecord* b;
    };

    // A pair touching after the last step. The pointers stay valid: a collider that goes away
    // drops its pairs at once.
    struct Touch {
        PairKey key;
        Collider* a; // the collider created first
        Collider* b;
    };

    enum class EventKind { Enter, Stay, Exit };
    // Colliders destroyed by an earlier callback are still in memory until the frame ends, so the
    // raw pointers can be checked (isAlive, isLive) before each delivery.
    struct Event {
        EventKind kind;
        bool trigger;
        Collider* a;
        Collider* b;
        std::size_t contactBegin; // in pairContacts, seen from a
        std::size_t contactEnd;
    };

    // One manifold's worth of a pair's contacts, in manifoldContacts.
    struct Found {
        PairKey key;
        ColliderRecord* a;
        ColliderRecord* b;
        std::size_t begin;
        std::size_t end;
    };

    Impl() {
        gCompoundChildShapePairCallback = &childShapesMayTouch;
        gCompoundCompoundChildShapePairCallback = &childShapesMayTouch;
        dispatcher.impl = this;
        world.impl = this;
        dispatcher.setNearCallback(&nearCallback);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Moved objects meet the others once a step, tree against tree, rather than each on its
        // own as it moves: the plane's parts move together and share most of the walk.
        broadphase.m_deferedcollide = true;
        world.setGravity(toBt(Physics::gravity()));
        // Static objects sleep and are re-boxed only when moved; moving ones are re-boxed every step.
        world.setForceUpdateAllAabbs(false);
        matrixRevision = detail::layerMatrixRevision();
    }

    ~Impl() {
        for (auto& [id, body] : bodies) {
            if (body->inWorld) world.removeRigidBody(body->body.get());
            if (body->carried && body->carried->inWorld) world.removeRigidBody(body->carried->body.get());
        }
        for (auto& [id, rec] : colliders)
            if (rec->inWorld) world.removeCollisionObject(rec->object.get());
    }

    // ---- registration ------------------------------------------------------------------------

    BodyRecord* resolveBody(const ColliderRecord& rec) const {
        for (const Transform* t = rec.transform; t; t = t->parent())
            for (const auto& c : t->gameObject().components())
                if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
                    if (rb->isAlive() && rb->m_record) return rb->m_record;
        return nullptr;
    }

    // The collider's ancestors as last resolved; a different chain may mean a different body.
    static void recordChain(ColliderRecord& rec) {
        rec.chain.clear();
        for (const Transform* t = rec.transform->parent(); t; t = t->parent())
            rec.chain.push_back(t);
    }

    static bool sameChain(const ColliderRecord& rec) {
        std::size_t i = 0;
        for (const Transform* t = rec.transform->parent(); t; t = t->parent(), ++i)
            if (i >= rec.chain.size() || rec.chain[i] != t) return false;
        return i == rec.chain.size();
    }

    void dropPairsOf(std::uint64_t id) {
        std::erase_if(touching, [id](const Touch& t) { return t.key.first == id || t.key.second == id; });
    }

    void takeBodyOutOfWorld(BodyRecord& body) {
        if (body.inWorld) world.removeRigidBody(body.body.get());
        body.inWorld = false;
        body.needsRebuild = true;
    }

    void takeObjectOutOfWorld(ColliderRecord& rec) {
        if (rec.inWorld) world.removeCollisionObject(rec.object.get());
        rec.inWorld = false;
    }

    // A collider's shape is about to go: nothing in Bullet may still point at it. The body keeps
    // an empty shape until its next rebuild, so configuring it in between (mass, kinematic,
    // constraints, gravity) reads nothing freed.
    void detachShape(ColliderRecord& rec) {
        bodyCollidersStale = true; // it may be about to change bodies
        takeObjectOutOfWorld(rec);
        if (rec.body && rec.body->carrier) dropCarried(*rec.body->carrier);
        if (rec.body && rec.childIndex >= 0) {
            BodyRecord& body = *rec.body;
            takeBodyOutOfWorld(body);
            std::erase(body.solids, &rec);
            for (ColliderRecord* other : body.solids)
                other->childIndex = -1;
            body.solids.clear();
            body.body->setCollisionShape(&emptyShape);
            clearCompound(*body.compound);
            body.direct = false;
        }
        rec.childIndex = -1;
    }

    // Empties a compound no body holds (Bullet reads nothing of it meanwhile).
    static void clearCompound(btCompoundShape& compound) {
        while (compound.getNumChildShapes() > 0)
            compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
        compound.recalculateLocalAabb();
    }

    // ---- shapes ------------------------------------------------------------------------------

    void buildShape(ColliderRecord& rec) {
        detachShape(rec);
        rec.shape.reset();
        rec.meshArray.reset();
        rec.meshVertices.clear();
        rec.meshIndices.clear();
        rec.heights.clear();
        rec.heightColumns = 0;
        rec.relativeInputs.clear();
        const Vec3 signedScale = rec.transform->lossyScale();
        const Vec3 s = glm::abs(signedScale);
        rec.builtScale = s;
        rec.shapeOffset.setIdentity();
        Collider& c = *rec.collider;
        switch (c.shapeKind()) {
        case ColliderShape::Box: {
            auto& box = static_cast<BoxCollider&>(c);
            Vec3 half = glm::max(glm::abs(box.size()) * 0.5f * s, Vec3(1e-4f));
            auto shape = std::make_unique<btBoxShape>(toBt(half));
            // Bullet keeps the margin inside the box; thin boxes need a thinner one.
            shape->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
            rec.shape = std::move(shape);
            rec.shapeOffset.setOrigin(toBt(box.center() * signedScale));
            break;
        }
        case ColliderShape::Sphere: {
            auto& sphere = static_cast<SphereCollider&>(c);
            float r = std::max(std::abs(sphere.radius()) * std::max({s.x, s.y, s.z}), 1e-4f);
            rec.shape = std::make_unique<btSphereShape>(r);
            rec.shapeOffset.setOrigin(toBt(sphere.center() * signedScale));
            break;
        }
        case ColliderShape::Capsule: {
            auto& capsule = static_cast<CapsuleCollider&>(c);
            int axis = std::clamp(capsule.direction(), 0, 2);
            float radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float r = std::max(std::abs(capsule.radius()) * radial, 1e-4f);
            float h = std::max(std::abs(capsule.height()) * s[axis], 2.0f * r);
            float cylinder = h - 2.0f * r;
            if (axis == 0)
                rec.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 1)
                rec.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            else
                rec.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            rec.shapeOffset.setOrigin(toBt(capsule.center() * signedScale));
            break;
        }
        case ColliderShape::Mesh: {
            auto& mesh = static_cast<MeshCollider&>(c);
            for (const Vec3& v : mesh.vertices())
                rec.meshVertices.push_back(toBt(v * signedScale));
            const auto& idx = mesh.indices();
            for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
                if (idx[i] >= rec.meshVertices.size() || idx[i + 1] >= rec.meshVertices.size() ||
                    idx[i + 2] >= rec.meshVertices.size())
                    continue; // a malformed triangle is left out rather than read out of bounds
                for (int k = 0; k < 3; ++k)
                    rec.meshIndices.push_back(static_cast<int>(idx[i + k]));
            }
            if (rec.meshIndices.empty()) break;
            rec.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(rec.meshIndices.size() / 3), rec.meshIndices.data(), 3 * sizeof(int),
                static_cast<int>(rec.meshVertices.size()), &rec.meshVertices[0][0], sizeof(btVector3));
            rec.shape = std::make_unique<btBvhTriangleMeshShape>(rec.meshArray.get(), true);
            break;
        }
        case ColliderShape::Terrain: {
            auto& terrain = static_cast<TerrainCollider&>(c);
            int cols = terrain.columns();
            int rows = terrain.rows();
            if (cols < 2 || rows < 2 || terrain.heights().size() != std::size_t(cols) * std::size_t(rows))
                break;
            rec.heights = terrain.heights();
            auto [lo, hi] = std::minmax_element(rec.heights.begin(), rec.heights.end());
            float minH = *lo;
            float maxH = *hi;
            rec.heightColumns = cols;
            rec.heightMiddle = (minH + maxH) * 0.5f;
            auto shape = std::make_unique<btHeightfieldTerrainShape>(cols, rows, rec.heights.data(), minH,
                                                                     maxH, 1, false);
            Vec2 size = glm::abs(terrain.size());
            shape->setLocalScaling(
                btVector3(s.x * size.x / float(cols - 1), s.y, s.z * size.y / float(rows - 1)));
            rec.shape = std::move(shape);
            // Bullet centres the grid on its origin; the collider's origin is the grid's first corner.
            rec.shapeOffset.setOrigin(
                btVector3(size.x * 0.5f * s.x, (minH + maxH) * 0.5f * s.y, size.y * 0.5f * s.z));
            break;
        }
        }
        if (rec.shape) {
            rec.shape->setUserPointer(&rec);
            rec.contactReach = contactReachOf(*rec.shape);
        }
        rec.needsShape = false;
    }

    // Static colliders and triggers of bodies are collision objects of their own.
    void placeOwnObject(ColliderRecord& rec) {
        takeObjectOutOfWorld(rec);
        bool own = rec.shape && (!rec.body || rec.trigger);
        if (!own) {
            rec.object.reset();
            return;
        }
        if (!rec.object) rec.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *rec.object;
        o.setCollisionShape(rec.shape.get());
        int flags = rec.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (rec.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        o.setUserIndex(detail::kColliderObject);
        o.setUserPointer(&rec);
        o.forceActivationState(rec.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        if (rec.body) {
            relativeInputsChanged(*rec.body, rec);
            rec.relative = relativePose(*rec.body, rec);
            o.setWorldTransform(rec.body->body->getWorldTransform() * rec.relative);
        } else {
            o.setWorldTransform(poseOf(*rec.transform) * rec.shapeOffset);
        }
        rec.seenChange = rec.transform->changeCount();
        rec.layer = layerOf(rec);
        world.addCollisionObject(&o);
        rec.inWorld = true;
        notePlaced(rec);
    }

    // Static objects are looked at (markRestingObjects) only after they were put somewhere; the
    // objects of a body are looked at every step.
    void notePlaced(ColliderRecord& rec) {
        if (rec.body) return;
        if (!rec.placed) placedStatics.push_back(&rec);
        rec.placed = true;
    }

    // Whether the values relativePose reads (the body's scale, the local poses between the
    // collider and the body) differ from those of the last look, which it notes. A part carried
    // by a moving body is marked changed every step while none of these change.
    static bool relativeInputsChanged(const BodyRecord& body, ColliderRecord& rec) {
        return inputsChanged(body, rec, rec.relativeInputs);
    }

    static bool inputsChanged(const BodyRecord& body, const ColliderRecord& rec, std::vector<float>& seen) {
        InputNotes notes{seen};
        const Transform* top = body.transform;
        notes.note(top->lossyScale());
        for (const Transform* t = rec.transform; t && t != top; t = t->parent())
            notes.noteLocalPose(*t);
        return notes.end();
    }

    // The shape's pose in the body's frame, composed from local values so it does not jitter
    // as the body moves.
    btTransform relativePose(const BodyRecord& body, const ColliderRecord& rec) const {
        const Transform* top = body.transform;
        std::vector<const Transform*>& chain = chainScratch; // kept: this runs for moving parts every step
        chain.clear();
        for (const Transform* t = rec.transform; t && t != top; t = t->parent())
            chain.push_back(t);
        Mat4 m = glm::scale(Mat4(1.0f), top->lossyScale());
        Quat r(1.0f, 0.0f, 0.0f, 0.0f);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const Transform& t = **it;
            m = m * glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                glm::scale(Mat4(1.0f), t.localScale());
            r = r * t.localRotation();
        }
        return btTransform(toBt(glm::normalize(r)), toBt(Vec3(m[3]))) * rec.shapeOffset;
    }

    // ---- bodies ------------------------------------------------------------------------------

    void configure(BodyRecord& b) {
        detail::settleSpin(b); // a body set moving turns on as it did
        ridingDirty = true;
        Rigidbody& rb = *b.rigidbody;
        btRigidBody& body = *b.body;
        bool kinematic = rb.followsTransform();
        bool wasInWorld = b.inWorld;
        // Bullet sorts bodies into static and moving when they are added.
        if (wasInWorld && kinematic != b.kinematic) {
            world.removeRigidBody(&body);
            b.inWorld = false;
        }
        if (kinematic) {
            body.setMassProps(0.0f, btVector3(0, 0, 0));
        } else {
            float mass = std::max(rb.mass(), 1e-7f);
            btVector3 inertia(0, 0, 0);
            const btCollisionShape* shape = body.getCollisionShape();
            if (b.direct && shape->isConvex())
                shape->calculateLocalInertia(mass, inertia);
            else if (!b.direct && b.compound && b.compound->getNumChildShapes() > 0)
                b.compound->calculateLocalInertia(mass, inertia);
            else
                inertia = btVector3(1, 1, 1) * (0.1f * mass); // a solid ball of radius 0.5
            body.setMassProps(mass, inertia);
        }
        // setMassProps marks a massless body static; a kinematic one is that and kinematic too.
        int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT;
        body.setCollisionFlags(flags);
        body.updateInertiaTensor();
        std::uint32_t c = rb.constraints();
        body.setLinearFactor(btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1,
                                       c & kFreezePositionZ ? 0 : 1));
        body.setAngularFactor(btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1,
                                        c & kFreezeRotationZ ? 0 : 1));
        body.setDamping(0.0f, 0.0f); // drag is applied by the world, see Rigidbody
        // Gravity per body; no gyroscopic torque, which game physics leaves out (it makes spinning
        // pieces wobble and costs time).
        body.setFlags((body.getFlags() | BT_DISABLE_WORLD_GRAVITY) &
                      ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        body.setGravity(rb.useGravity() && !kinematic ? toBt(Physics::gravity()) : btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
        b.kinematic = kinematic;
        if (wasInWorld && !b.inWorld) {
            world.addRigidBody(&body);
            b.inWorld = true;
        }
    }

    void rebuildBody(BodyRecord& b) {
        takeBodyOutOfWorld(b);
        for (ColliderRecord* rec : b.solids)
            rec->childIndex = -1;
        b.solids.clear();
        for (auto& [id, rec] : colliders)
            if (rec->body == &b && !rec->trigger && rec->shape) b.solids.push_back(rec.get());
        // The body's compound is kept and filled afresh: a plane that switches models rebuilds
        // its parts' bodies often.
        b.body->setCollisionShape(&emptyShape);
        btCompoundShape* compound = b.compound.get();
        clearCompound(*compound);
        for (std::size_t i = 0; i < b.solids.size(); ++i) {
            ColliderRecord& rec = *b.solids[i];
            rec.childIndex = static_cast<int>(i);
            relativeInputsChanged(b, rec);
            rec.relative = relativePose(b, rec);
            rec.seenChange = rec.transform->changeCount();
            rec.layer = layerOf(rec);
            compound->addChildShape(rec.relative, rec.shape.get());
        }
        // A lone shape at the body's origin needs no compound (the common case, and much cheaper for
        // Bullet); an empty compound has an inverted bounding box, which Bullet answers by switching
        // the body off.
        b.direct = b.solids.size() == 1 && b.solids[0]->relative == btTransform::getIdentity();
        btCollisionShape* shape = compound;
        if (b.solids.empty()) shape = &emptyShape;
        if (b.direct) shape = b.solids[0]->shape.get();
        b.body->setCollisionShape(shape);
        b.contactReach = contactReachOf(*shape);
        configure(b);
        if (b.carrier) {
            dropCarried(*b.carrier); // its solids changed
        } else {
            world.addRigidBody(b.body.get());
            b.inWorld = true;
        }
        b.needsRebuild = false;
    }

    // ---- bodies riding other bodies ------------------------------------------------------------

    // The body b rides: its nearest ancestor body, when b is frozen on every axis, has no
    // gravity, is neither kinematic nor interpolated nor moved by movePosition/moveRotation, and
    // that ancestor rides nothing itself. Such a body cannot move against its ancestor.
    BodyRecord* carrierFor(const BodyRecord& b) const {
        const Rigidbody& rb = *b.rigidbody;
        if (rb.isKinematic() || (rb.constraints() & kFreezeAll) != kFreezeAll || rb.useGravity() ||
            rb.interpolate() || b.hasMovePosition || b.hasMoveRotation || b.solids.empty())
            return nullptr;
        for (const Transform* t = b.transform->parent(); t; t = t->parent())
            for (const auto& c : t->gameObject().components())
                if (auto* other = dynamic_cast<Rigidbody*>(c.get()))
                    if (other->isAlive() && other->m_record)
                        return carrierFor(*other->m_record) ? nullptr : other->m_record;
        return nullptr;
    }

    BodyRecord& carriedOf(BodyRecord& c) {
        if (!c.carried) {
            auto k = std::make_unique<BodyRecord>();
            k->transform = c.transform;
            k->id = c.id;
            k->kinematic = true;
            k->compound = std::make_unique<btCompoundShape>(false, 8);
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &emptyShape, btVector3(0, 0, 0));
            info.m_friction = 0.6f; // as every body's
            k->body = std::make_unique<btRigidBody>(info);
            k->body->setCollisionFlags(k->body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                                       btCollisionObject::CF_STATIC_OBJECT);
            k->body->setFlags((k->body->getFlags() | BT_DISABLE_WORLD_GRAVITY) &
                              ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
            k->body->setGravity(btVector3(0, 0, 0));
            k->body->setUserIndex(detail::kBodyObject);
            k->body->setUserPointer(k.get());
            k->body->forceActivationState(DISABLE_DEACTIVATION);
            k->solids.reserve(16);
            c.carried = std::move(k);
        }
        return *c.carried;
    }

    // The carried object of c leaves the world until it is built again (its solids changed).
    void dropCarried(BodyRecord& c) {
        ridingDirty = true;
        c.carriedDirty = true;
        if (!c.carried) return;
        BodyRecord& k = *c.carried;
        if (k.inWorld) world.removeRigidBody(k.body.get());
        k.inWorld = false;
        k.body->setCollisionShape(&emptyShape);
        k.solids.clear();
    }

    // The solids of every body riding c, as children posed in c's frame, on one kinematic
    // object at c's pose.
    void buildCarried(BodyRecord& c) {
        c.carriedDirty = false;
        BodyRecord& k = carriedOf(c);
        if (k.inWorld) world.removeRigidBody(k.body.get());
        k.inWorld = false;
        k.body->setCollisionShape(&emptyShape);
        k.solids.clear();
        btCompoundShape& compound = *k.compound;
        clearCompound(compound);
        for (BodyRecord* b : bodyOrder) {
            if (b->carrier != &c) continue;
            for (ColliderRecord* rec : b->solids) {
                rec->carriedInputs.reserve(48); // see addCollider
                inputsChanged(c, *rec, rec->carriedInputs);
                rec->carriedRelative = relativePose(c, *rec);
                rec->carriedSeen = rec->transform->changeCount();
                compound.addChildShape(rec->carriedRelative, rec->shape.get());
                k.solids.push_back(rec);
            }
        }
        if (k.solids.empty()) return;
        compound.recalculateLocalAabb();
        k.body->setCollisionShape(&compound);
        k.contactReach = contactReachOf(compound);
        const btTransform& pose = c.body->getWorldTransform();
        k.body->setWorldTransform(pose);
        k.body->setInterpolationWorldTransform(pose); // placed, not moved: no velocity
        k.body->setLinearVelocity(btVector3(0, 0, 0));
        k.body->setAngularVelocity(btVector3(0, 0, 0));
        k.rest.known = false;
        k.carry.known = false;
        k.body->forceActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(k.body.get());
        k.inWorld = true;
    }

    // Which bodies ride which, looked at again when bodies, their settings or the hierarchy
    // changed; riders leave the world and their carriers' carried objects are built again.
    void updateRiding() {
        for (BodyRecord* b : riders)
            if (b->hasMovePosition || b->hasMoveRotation || b->rigidbody->interpolate()) ridingDirty = true;
        const std::uint64_t version =
            bodyOrder.empty() ? 0 : bodyOrder.front()->transform->gameObject().scene().hierarchyVersion();
        if (!ridingDirty && version == ridingVersion) return;
        ridingDirty = false;
        ridingVersion = version;
        for (BodyRecord* b : bodyOrder) {
            BodyRecord* c = carrierFor(*b);
            if (c != b->carrier) {
                detail::settleSpin(*b); // back in the world, Bullet reads its turn
                if (b->carrier) dropCarried(*b->carrier);
                if (c) dropCarried(*c);
                b->carrier = c;
                if (c && b->inWorld) world.removeRigidBody(b->body.get());
                if (c) b->inWorld = false;
            }
            // Let go of its carrier: back in the world where it is.
            if (!b->carrier && !b->inWorld) {
                world.addRigidBody(b->body.get());
                b->inWorld = true;
            }
        }
        carriers.clear();
        riders.clear();
        for (BodyRecord* b : bodyOrder) {
            BodyRecord* c = b->carrier;
            if (!c) continue;
            riders.push_back(b);
            if (std::find(carriers.begin(), carriers.end(), c) == carriers.end()) carriers.push_back(c);
        }
        for (BodyRecord* c : bodyOrder)
            if (c->carriedDirty) {
                if (std::find(carriers.begin(), carriers.end(), c) != carriers.end())
                    buildCarried(*c);
                else
                    dropCarried(*c);
                c->carriedDirty = false;
            }
        ridingDirty = false;
    }

    // Carried objects follow their carriers' Bullet poses; a rider moved under its carrier
    // moves its child.
    void placeCarried() {
        updateRiding();
        for (BodyRecord* c : carriers) {
            BodyRecord& k = *c->carried;
            if (!k.inWorld) continue;
            const btTransform& pose = c->body->getWorldTransform();
            bool moved = !(pose == k.body->getWorldTransform());
            if (moved) k.body->setWorldTransform(pose);
            for (std::size_t i = 0; i < k.solids.size(); ++i) {
                ColliderRecord& rec = *k.solids[i];
                const Transform& ct = *rec.transform;
                if (ct.changeCount() == rec.carriedSeen) continue;
                rec.carriedSeen = ct.changeCount();
                if (!inputsChanged(*c, rec, rec.carriedInputs)) continue;
                btTransform rel = relativePose(*c, rec);
                if (rel == rec.carriedRelative) continue;
                rec.carriedRelative = rel;
                k.compound->updateChildTransform(static_cast<int>(i), rel, true);
                k.contactReach = contactReachOf(*k.compound);
                moved = true;
            }
            if (moved) wake(*k.body);
        }
    }

    // ---- synchronisation -----------------------------------------------------------------------

    // Brings Bullet up to date with the scene: structure first, then poses.
    void sync() {
        if (orderDirty || structureDirty) bodyCollidersStale = true;
        if (orderDirty) {
            orderDirty = false;
            shapesDirty = true; // new colliders need their shapes
            colliderOrder.clear();
            for (auto& [id, rec] : colliders)
                colliderOrder.push_back(rec.get());
            bodyOrder.clear();
            for (auto& [id, body] : bodies)
                bodyOrder.push_back(body.get());
            kinematicMotions.clear(); // by place in bodyOrder
        }
        if (detail::layerMatrixRevision() != matrixRevision) {
            matrixRevision = detail::layerMatrixRevision();
            forgetAllContacts();
        }
        movedColliders.clear();
        for (ColliderRecord* rec : colliderOrder) {
            const Transform& t = *rec->transform;
            if (t.changeCount() != rec->seenChange) {
                movedColliders.push_back(rec);
                // Moved by code or with its body: it may have a new parent or a new scale.
                if (!sameChain(*rec)) structureDirty = true;
                if (glm::abs(t.lossyScale()) != rec->builtScale) rec->needsShape = shapesDirty = true;
            }
            if (rec->shape && layerOf(*rec) != rec->layer) {
                rec->layer = layerOf(*rec);
                forgetContactsOf(*rec);
            }
        }
        if (structureDirty || shapesDirty) bodyCollidersStale = true; // owners or own objects may change
        if (structureDirty) {
            structureDirty = false;
            for (ColliderRecord* rec : colliderOrder) {
                recordChain(*rec);
                BodyRecord* owner = resolveBody(*rec);
                if (owner == rec->body) continue;
                detachShape(*rec);
                if (rec->body) rec->body->needsRebuild = true;
                if (owner) owner->needsRebuild = true;
                rec->body = owner;
                rec->needsShape = shapesDirty = true;
            }
        }
        if (shapesDirty) {
            shapesDirty = false;
            for (ColliderRecord* rec : colliderOrder) {
                if (!rec->needsShape) continue;
                buildShape(*rec);
                if (rec->body && !rec->trigger) rec->body->needsRebuild = true;
                placeOwnObject(*rec);
            }
        }
        for (BodyRecord* body : bodyOrder)
            if (body->needsRebuild) rebuildBody(*body);
        pushPoses();
        placeCarried();
    }

    void pushPoses() {
        if (kinematicMotions.size() != bodyOrder.size()) kinematicMotions.assign(bodyOrder.size(), {});
        for (std::size_t index = 0; index < bodyOrder.size(); ++index) {
            BodyRecord* b = bodyOrder[index];
            btRigidBody& body = *b->body;
            const Transform& t = *b->transform;
            bool moved = t.changeCount() != b->seenChange;
            if (b->seenChange == kNever) {
                body.setCenterOfMassTransform(poseOf(t)); // first placement: no motion implied
            } else if (b->kinematic) {
                if (b->hasMovePosition || b->hasMoveRotation) {
                    btTransform target = poseOf(t);
                    if (b->hasMovePosition) target.setOrigin(toBt(b->movePosition));
                    if (b->hasMoveRotation) target.setRotation(toBt(glm::normalize(b->moveRotation)));
                    // Only the pose: Bullet derives the velocity from the last step's pose.
                    body.setWorldTransform(target);
                    wake(body);
                } else if (moved) {
                    body.setWorldTransform(poseOf(t));
                    wake(body);
                }
                // The velocity of the pose change since the last step, which Bullet's solver and
                // the contact reports read; Bullet derives the same in its own step.
                setKinematicVelocity(*b, kinematicMotions[index],
                                     moved || b->hasMovePosition || b->hasMoveRotation);
            } else if (moved || b->hasMovePosition || b->hasMoveRotation) {
                btTransform target = poseOf(t);
                if (b->hasMovePosition) target.setOrigin(toBt(b->movePosition));
                if (b->hasMoveRotation) target.setRotation(toBt(glm::normalize(b->moveRotation)));
                body.setCenterOfMassTransform(target); // a teleport keeps the velocity
            }
            b->seenChange = t.changeCount();
            bool reshape = false;
            for (ColliderRecord* rec : b->solids) {
                const Transform& ct = *rec->transform;
                if (ct.changeCount() == rec->seenChange) continue;
                rec->seenChange = ct.changeCount();
                // On the body's own object the pose in the body's frame cannot change (a new scale
                // rebuilds the shape instead).
                if (&ct == &t || !relativeInputsChanged(*b, *rec)) continue;
                btTransform rel = relativePose(*b, *rec);
                if (rel == rec->relative) continue;
                rec->relative = rel;
                if (b->direct)
                    reshape = true;
                else
                    b->compound->updateChildTransform(rec->childIndex, rel, true);
                wake(body);
                if (!b->direct) b->contactReach = contactReachOf(*b->compound);
            }
            if (reshape) rebuildBody(*b); // the lone shape left the body's origin: it needs a compound
        }
        // The own objects of a body's colliders (its triggers) sit where the body is.
        for (ColliderRecord* rec : currentBodyColliders()) {
            if (!rec->inWorld) continue;
            const Transform& ct = *rec->transform;
            if (ct.changeCount() != rec->seenChange) {
                rec->seenChange = ct.changeCount();
                if (relativeInputsChanged(*rec->body, *rec)) rec->relative = relativePose(*rec->body, *rec);
            }
            const btTransform pose = rec->body->body->getWorldTransform() * rec->relative;
            if (!(pose == rec->object->getWorldTransform())) {
                rec->object->setWorldTransform(pose);
                wake(*rec->object);
            }
        }
        // Static colliders follow their transforms; only those sync saw moved can have moved, as
        // nothing between there and here moves a transform.
        for (ColliderRecord* rec : movedColliders) {
            if (!rec->inWorld || rec->body) continue;
            const Transform& ct = *rec->transform;
            if (ct.changeCount() == rec->seenChange) continue;
            rec->seenChange = ct.changeCount();
            rec->object->setWorldTransform(poseOf(ct) * rec->shapeOffset);
            world.updateSingleAabb(rec->object.get());
            notePlaced(*rec);
        }
    }

    // A kinematic body's velocity as last worked out, with the two poses it came from.
    struct KinematicMotion {
        btTransform from = btTransform::getIdentity();
        btTransform to = btTransform::getIdentity();
        btVector3 linear{0, 0, 0};
        btVector3 angular{0, 0, 0};
        bool known = false;
    };

    // The velocity of the pose change since the last step (see pushPoses). A body that keeps still
    // keeps both poses, and its velocity is the one already worked out, to the bit.
    static void setKinematicVelocity(BodyRecord& b, KinematicMotion& m, bool posed) {
        btRigidBody& body = *b.body;
        const btTransform& from = body.getInterpolationWorldTransform();
        const btTransform& to = body.getWorldTransform();
        if (posed && !(from == to)) {
            // Put somewhere new, and so awake: Bullet works the velocity out alike as its step
            // begins. Until then only the linear part is read (recordStepVelocities), and
            // Rigidbody::angularVelocity works the turn out itself.
            body.setLinearVelocity((to.getOrigin() - from.getOrigin()) / Physics::kFixedStep);
            return;
        }
        if (!m.known || !(m.to == to) || !(m.from == from)) {
            btTransformUtil::calculateVelocity(from, to, Physics::kFixedStep, m.linear, m.angular);
            m.from = from;
            m.to = to;
            m.known = true;
        }
        b.spinPending = false; // overwritten
        body.setLinearVelocity(m.linear);
        body.setAngularVelocity(m.angular);
    }

    static int depthOf(const Transform& t) {
        int depth = 0;
        for (const Transform* p = t.parent(); p; p = p->parent())
            ++depth;
        return depth;
    }

    // Parents first: writing a parent moves its children, whose own poses must be written after.
    void pullPoses() {
        std::vector<std::pair<int, BodyRecord*>>& order = pullOrder;
        order.clear();
        for (BodyRecord* b : bodyOrder)
            order.emplace_back(depthOf(*b->transform), b);
        // A stable insertion sort: the order is nearly always sorted already, and std::stable_sort
        // would take a buffer from the heap every step.
        for (std::size_t i = 1; i < order.size(); ++i)
            for (std::size_t j = i; j > 0 && order[j].first < order[j - 1].first; --j)
                std::swap(order[j], order[j - 1]);
        for (auto& [depth, b] : order) {
            if (b->kinematic && !b->hasMovePosition && !b->hasMoveRotation) continue;
            Transform& t = *b->transform;
            const btTransform& pose = b->body->getWorldTransform();
            t.setPositionAndRotation(toVec3(pose.getOrigin()), toQuat(pose.getRotation()));
            b->hasMovePosition = b->hasMoveRotation = false;
            b->seenChange = t.changeCount();
        }
    }

    // The step's collected pushes, after every velocity write of the frame so far.
    void applyPendingPushes() {
        for (BodyRecord* b : bodyOrder) {
            if (!b->hasPending) continue;
            btRigidBody& body = *b->body;
            if (!b->kinematic && body.getInvMass() > 0) {
                float mass = 1.0f / body.getInvMass();
                body.applyCentralForce(toBt(b->pendingForce + b->pendingAcceleration * mass));
                body.applyCentralImpulse(toBt(b->pendingImpulse));
                body.setLinearVelocity(body.getLinearVelocity() +
                                       toBt(b->pendingVelocityChange) * body.getLinearFactor());
                body.applyTorque(toBt(b->pendingTorque) +
                                 torqueForAngularAcceleration(body, toBt(b->pendingAngularAcceleration)));
                body.applyTorqueImpulse(toBt(b->pendingTorqueImpulse));
                body.setAngularVelocity(body.getAngularVelocity() +
                                        toBt(b->pendingAngularVelocityChange) * body.getAngularFactor());
            }
            b->pendingForce = b->pendingAcceleration = b->pendingImpulse = b->pendingVelocityChange =
                Vec3(0.0f);
            b->pendingTorque = b->pendingAngularAcceleration = b->pendingTorqueImpulse =
                b->pendingAngularVelocityChange = Vec3(0.0f);
            b->hasPending = false;
        }
    }

    // The torque that gives this angular acceleration through the body's own inertia, worked out
    // in the body's frame so that an axis without inertia simply takes none.
    static btVector3 torqueForAngularAcceleration(const btRigidBody& body, const btVector3& acceleration) {
        if (acceleration.fuzzyZero()) return btVector3(0, 0, 0);
        const btMatrix3x3& basis = body.getWorldTransform().getBasis();
        btVector3 local = basis.transpose() * acceleration;
        btVector3 inv = body.getInvInertiaDiagLocal();
        for (int i = 0; i < 3; ++i)
            local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
        return basis * local;
    }

    // Whether the local poses from t up to its topmost transform (and that one's scale) are
    // those of the last look, which it notes.
    static bool keptUnderTop(const Transform& t, detail::CarryWatch& w) {
        InputNotes notes{w.values};
        const Transform* top = &t;
        for (; top->parent(); top = top->parent())
            notes.noteLocalPose(*top);
        notes.note(top->localScale());
        bool same = !notes.end() && w.known && w.top == top;
        w.top = top;
        w.known = true;
        return same;
    }

    // The mark of a static or kinematic object: resting when it kept its pose and shape since
    // the last step, carried when it moved but kept its shape and its place under its topmost
    // transform. Only moving objects are followed under their tops (statics are the most).
    static int markOf(const btCollisionObject& o, detail::RestWatch& rest, detail::CarryWatch& carry,
                      const Transform& t, bool followsTransform) {
        if (rest.stillSinceLastLook(o)) {
            carry.known = false;
            return kResting;
        }
        return keptUnderTop(t, carry) && rest.sameShape && followsTransform ? kCarried : 0;
    }

    // Marks the static and kinematic objects (userIndex2, see markOf); every other object is
    // tested afresh.
    void markRestingObjects() {
        for (BodyRecord* b : bodyOrder) {
            if (!b->inWorld) continue;
            btRigidBody& body = *b->body;
            if (!body.isStaticOrKinematicObject()) {
                b->rest.known = false;
                b->carry.known = false;
                body.setUserIndex2(0);
                continue;
            }
            const int mark =
                markOf(body, b->rest, b->carry, *b->transform, !b->hasMovePosition && !b->hasMoveRotation);
            body.setUserIndex2(mark);
            settle(body, mark);
        }
        for (BodyRecord* c : carriers) {
            BodyRecord& k = *c->carried;
            if (!k.inWorld) continue;
            const int mark =
                markOf(*k.body, k.rest, k.carry, *c->transform, !c->hasMovePosition && !c->hasMoveRotation);
            k.body->setUserIndex2(mark);
            settle(*k.body, mark);
        }
        // A static object moves only where pushPoses or placeOwnObject put it: most of a level's
        // scenery rests without being looked at. One put somewhere is looked at once, and rests
        // from the next look on unless it is put somewhere again.
        for (ColliderRecord* rec : lookedStatics) {
            if (rec->placed || rec->body || !rec->inWorld || !rec->object) continue;
            if (rec->object->getUserIndex2() != kResting) {
                rec->carry.known = false;
                rec->object->setUserIndex2(kResting);
            }
        }
        lookedStatics.clear();
        for (ColliderRecord* rec : placedStatics) {
            rec->placed = false;
            if (rec->body || !rec->inWorld || !rec->object) continue;
            rec->object->setUserIndex2(markOf(*rec->object, rec->rest, rec->carry, *rec->transform, true));
            lookedStatics.push_back(rec);
        }
        placedStatics.clear();
        for (ColliderRecord* rec : currentBodyColliders()) {
            if (!rec->inWorld || !rec->object) continue;
            // A body's trigger sits where the body is, which is its transform's pose unless the
            // body was moved by position or rotation.
            const BodyRecord* body = rec->body;
            bool followsTransform = !body->hasMovePosition && !body->hasMoveRotation &&
                                    (body->kinematic || body->transform == rec->carry.top);
            const int mark = markOf(*rec->object, rec->rest, rec->carry, *rec->transform, followsTransform);
            rec->object->setUserIndex2(mark);
            settle(*rec->object, mark);
        }
    }

    const std::vector<ColliderRecord*>& currentBodyColliders() {
        if (bodyCollidersStale) {
            bodyCollidersStale = false;
            bodyColliders.clear();
            for (ColliderRecord* rec : colliderOrder)
                if (rec->body) bodyColliders.push_back(rec);
        }
        return bodyColliders;
    }

    // Interpolated bodies remember where the step started and ended.
    void notePosesBeforeStep() {
        for (BodyRecord* b : bodyOrder)
            if (b->rigidbody->interpolate())
                b->previousPose =
                    b->kinematic ? b->body->getInterpolationWorldTransform() : b->body->getWorldTransform();
    }

    void notePosesAfterStep() {
        for (BodyRecord* b : bodyOrder) {
            if (!b->rigidbody->interpolate()) continue;
            b->stepPose = b->body->getWorldTransform();
            b->hasStepPoses = true;
        }
    }

    // Draws each interpolated body between its last two step poses; one written by code since
    // the step is drawn where it was put.
    void placeDrawnPoses(float fraction) {
        // The bodies themselves: between steps the ordered list may name removed ones.
        for (auto& [id, body] : bodies) {
            BodyRecord* b = body.get();
            Transform& t = *b->transform;
            if (!b->rigidbody->interpolate() || !b->hasStepPoses || t.changeCount() != b->seenChange)
                continue;
            btVector3 origin = b->previousPose.getOrigin().lerp(b->stepPose.getOrigin(), fraction);
            Quat from = toQuat(b->previousPose.getRotation());
            Quat to = toQuat(b->stepPose.getRotation());
            t.setDrawnPose(toVec3(origin), glm::slerp(from, to, fraction));
        }
    }

    void applyDrag(float dt) {
        for (BodyRecord* b : bodyOrder) {
            if (b->kinematic) continue;
            btRigidBody& body = *b->body;
            body.setLinearVelocity(body.getLinearVelocity() * (1.0f / (1.0f + dt * b->rigidbody->drag())));
            body.setAngularVelocity(body.getAngularVelocity() *
                                    (1.0f / (1.0f + dt * b->rigidbody->angularDrag())));
        }
    }

    // Throws away Bullet's cached contacts of one collider (after a layer or filter change).
    void forgetContactsOf(ColliderRecord& rec) {
        btCollisionObject* o = rec.inWorld ? rec.object.get() : nullptr;
        if (!o && rec.body && rec.body->inWorld) o = rec.body->body.get();
        if (!o && rec.body && rec.body->carrier && rec.body->carrier->carried &&
            rec.body->carrier->carried->inWorld)
            o = rec.body->carrier->carried->body.get();
        if (o && o->getBroadphaseHandle())
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), &dispatcher);
    }

    void forgetAllContacts() {
        for (auto& [id, rec] : colliders)
            forgetContactsOf(*rec);
    }

    // ---- notifications -------------------------------------------------------------------------

    void recordStepVelocities() {
        for (BodyRecord* b : bodyOrder)
            b->stepVelocity = toVec3(b->body->getLinearVelocity());
    }

    static bool pairAllowed(const ColliderRecord& a, const ColliderRecord& b) {
        if (!a.body && !b.body) return false;
        if (a.body == b.body) return false;
        return recordsMayTouch(a, b);
    }

    // The colliders a manifold joins, the first one created first; null when it joins nothing valid.
    static std::pair<ColliderRecord*, ColliderRecord*> pairOf(const btPersistentManifold& m) {
        for (int j = 0; j < m.getNumContacts(); ++j) {
            const btManifoldPoint& p = m.getContactPoint(j);
            ColliderRecord* c0 = colliderOf(m.getBody0(), p.m_index0);
            ColliderRecord* c1 = colliderOf(m.getBody1(), p.m_index1);
            if (c0 && c1 && c0 != c1) return {c0, c1};
        }
        return {nullptr, nullptr};
    }

    void gatherContacts() {
        found.clear();
        manifoldContacts.clear();
        int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
            // A manifold holds one pair of shapes: compound children and mesh triangles get their own.
            auto [c0, c1] = pairOf(m);
            if (!c0 || !pairAllowed(*c0, *c1)) continue;
            bool trigger = c0->trigger || c1->trigger;
            bool swapped = c0->id > c1->id;
            std::size_t begin = manifoldContacts.size();
            bool touches = false;
            for (int j = 0; j < m.getNumContacts(); ++j) {
                const btManifoldPoint& p = m.getContactPoint(j);
                if (p.getDistance() > (trigger ? 0.0f : kContactDistance)) continue;
                touches = true;
                if (trigger) break;
                ContactPoint cp;
                cp.point = toVec3((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
                Vec3 n = toVec3(p.m_normalWorldOnB); // from body 1 towards body 0
                cp.normal = swapped ? -n : n;
                cp.separation = p.getDistance();
                manifoldContacts.push_back(cp);
            }
            if (!touches) continue;
            found.push_back({keyOf(c0->id, c1->id), swapped ? c1 : c0, swapped ? c0 : c1, begin,
                             manifoldContacts.size()});
        }
        for (const OverlapFound& o : overlaps) {
            bool swapped = o.a->id > o.b->id;
            found.push_back({keyOf(o.a->id, o.b->id), swapped ? o.b : o.a, swapped ? o.a : o.b,
                             manifoldContacts.size(), manifoldContacts.size()});
        }
        // By pair, each pair's manifolds in the dispatcher's order (std::stable_sort would take a
        // buffer from the heap every step).
        std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
            return x.key != y.key ? x.key < y.key : x.begin < y.begin;
        });
    }

    void notify() {
        // Pairs that may no longer touch (a layer moved out of the matrix's reach, a body taken
        // away so that two statics remain) leave silently, like a collider switched off.
        std::erase_if(touching, [](const Touch& t) {
            return !t.a->m_record || !t.b->m_record || !pairAllowed(*t.a->m_record, *t.b->m_record);
        });
        gatherContacts();
        events.clear();
        pairContacts.clear();
        next.clear();
        std::size_t previous = 0;
        auto exitsBefore = [&](const PairKey* key) {
            for (; previous < touching.size() && (!key || touching[previous].key < *key); ++previous) {
                const Touch& t = touching[previous];
                events.push_back({EventKind::Exit, t.a->isTrigger() || t.b->isTrigger(), t.a, t.b, 0, 0});
            }
        };
        for (std::size_t i = 0; i < found.size();) {
            const Found& f = found[i];
            exitsBefore(&f.key);
            bool stays = previous < touching.size() && touching[previous].key == f.key;
            if (stays) ++previous;
            std::size_t begin = pairContacts.size();
            for (; i < found.size() && found[i].key == f.key; ++i)
                if (found[i].end != found[i].begin) // triggers and settled overlaps have no points
                    pairContacts.insert(pairContacts.end(),
                                        manifoldContacts.begin() + std::ptrdiff_t(found[i].begin),
                                        manifoldContacts.begin() + std::ptrdiff_t(found[i].end));
            events.push_back({stays ? EventKind::Stay : EventKind::Enter, f.a->trigger || f.b->trigger,
                              f.a->collider, f.b->collider, begin, pairContacts.size()});
            next.push_back({f.key, f.a->collider, f.b->collider});
        }
        exitsBefore(nullptr);
        touching.swap(next);
        // Callbacks may add or remove colliders; the event list is complete before the first runs.
        for (std::size_t i = 0; i < events.size(); ++i)
            deliver(events[i]);
    }

    static void collectReceivers(GameObject& object, ColliderRecord& rec) {
        for (const auto& c : object.components())
            if (Behaviour* b = c->asBehaviour()) {
                if (!b->isAlive()) continue;
                if (b->hooks() & Behaviour::kTriggerHooks) rec.triggerReceivers.push_back(b);
                if (b->hooks() & Behaviour::kCollisionHooks) rec.collisionReceivers.push_back(b);
            }
    }

    static Vec3 velocityOf(const Collider& c) {
        return c.m_record && c.m_record->body ? c.m_record->body->stepVelocity : Vec3(0.0f);
    }

    // The behaviours of the collider's object, then those of its body's object. Kept with the
    // collider until the scene's hierarchy version moves, which any change of a component list,
    // a parent or a destruction does (and freeing a component happens only then).
    // Behaviours whose class has no such hook are left out: calling them would do nothing.
    static const std::vector<Behaviour*>& receiversOf(ColliderRecord& rec, bool trigger) {
        Collider& self = *rec.collider;
        std::uint64_t version = self.gameObject().scene().hierarchyVersion();
        if (rec.receiversVersion != version) {
            rec.triggerReceivers.clear();
            rec.collisionReceivers.clear();
            collectReceivers(self.gameObject(), rec);
            if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != &self.gameObject())
                collectReceivers(body->gameObject(), rec);
            rec.receiversVersion = version;
        }
        return trigger ? rec.triggerReceivers : rec.collisionReceivers;
    }

    void deliverSide(const Event& e, Collider& self, Collider& other, bool selfIsA) {
        const std::vector<Behaviour*>& cached = receiversOf(*self.m_record, e.trigger);
        if (cached.empty()) return;
        if (e.trigger)
            deliverTrigger(e.kind, cached, other);
        else
            deliverCollision(e, cached, self, other, selfIsA);
    }

    // Kept apart from deliverCollision so that the many trigger Stays take the short way.
    void deliverTrigger(EventKind kind, const std::vector<Behaviour*>& cached, Collider& other) {
        // A copy: a callback may remove the collider and its record. Triggers have a receiver or
        // two, held on the stack.
        constexpr std::size_t kHeld = 4;
        if (cached.size() > kHeld) {
            receivers.assign(cached.begin(), cached.end());
            for (Behaviour* b : receivers)
                hearTrigger(kind, *b, other);
            return;
        }
        std::array<Behaviour*, kHeld> held;
        const std::size_t count = cached.size();
        std::copy(cached.begin(), cached.end(), held.begin());
        for (std::size_t i = 0; i < count; ++i)
            hearTrigger(kind, *held[i], other);
    }

    static void hearTrigger(EventKind kind, Behaviour& b, Collider& other) {
        if (!b.isAlive() || !other.isAlive()) return; // destroyed by an earlier callback
        if (kind == EventKind::Stay)
            b.onTriggerStay(other);
        else if (kind == EventKind::Enter)
            b.onTriggerEnter(other);
        else
            b.onTriggerExit(other);
    }

    [[gnu::noinline]] void deliverCollision(const Event& e, const std::vector<Behaviour*>& cached,
                                            Collider& self, Collider& other, bool selfIsA) {
        receivers.assign(cached.begin(), cached.end()); // a copy, as for triggers
        // One Collision reused for every delivery keeps its contact buffer; delivery never nests.
        collision.gameObject = Ref<GameObject>(other.gameObject());
        collision.collider = Ref<Collider>(other);
        collision.rigidbody = Ref<Rigidbody>(other.attachedRigidbody());
        collision.tag = other.gameObject().tag();
        collision.contacts.assign(pairContacts.begin() + std::ptrdiff_t(e.contactBegin),
                                  pairContacts.begin() + std::ptrdiff_t(e.contactEnd));
        if (!selfIsA)
            for (ContactPoint& cp : collision.contacts)
                cp.normal = -cp.normal;
        collision.relativeVelocity = velocityOf(other) - velocityOf(self);
        for (std::size_t i = 0; i < receivers.size(); ++i) {
            Behaviour* b = receivers[i];
            if (!b->isAlive() || !other.isAlive()) continue;
            if (e.kind == EventKind::Enter) b->onCollisionEnter(collision);
            if (e.kind == EventKind::Stay) b->onCollisionStay(collision);
            if (e.kind == EventKind::Exit) b->onCollisionExit(collision);
        }
    }

    // A collider switched off by an earlier callback leaves silently, like any other.
    static bool stillThere(const Collider& c) { return c.isAlive() && c.isLive() && c.m_record; }

    void deliver(const Event& e) {
        if (!stillThere(*e.a) || !stillThere(*e.b)) return;
        deliverSide(e, *e.a, *e.b, true);
        if (!stillThere(*e.a) || !stillThere(*e.b)) return;
        deliverSide(e, *e.b, *e.a, false);
    }

    // ---- queries -------------------------------------------------------------------------------

    static bool accepted(const ColliderRecord* rec, std::uint32_t mask, TriggerInteraction triggers) {
        if (!rec || !rec->collider->isAlive()) return false;
        if (!(mask & (1u << (layerOf(*rec) & 31)))) return false;
        return !(triggers == TriggerInteraction::Ignore && rec->trigger);
    }

    static RaycastHit makeHit(const ColliderRecord& rec, const btVector3& point, const btVector3& normal,
                              float distance) {
        RaycastHit hit;
        hit.point = toVec3(point);
        hit.normal = normal.fuzzyZero() ? Vec3(0.0f) : toVec3(normal.normalized());
        hit.distance = distance;
        hit.collider = rec.ref;
        hit.rigidbody = Ref<Rigidbody>(rec.body ? rec.body->rigidbody : nullptr);
        return hit;
    }

    struct RayCollector : btCollisionWorld::RayResultCallback {
        std::uint32_t mask;
        TriggerInteraction triggers;
        bool all;
        btVector3 from;
        btVector3 to;
        float length;
        std::vector<std::pair<RaycastHit, std::uint64_t>>* hits = nullptr; // every hit, when all
        // The closest hit so far, when not all: kept as found and made into a RaycastHit once.
        const ColliderRecord* closest = nullptr;
        btVector3 closestNormal{0, 0, 0};
        // Height fields met along the way, tested after the rest (see rayTest); null tests them at once.
        std::vector<const btCollisionObject*>* grounds = nullptr;

        // An object of one collider the query does not take is passed over; a compound body's
        // children are filtered one by one in addSingleResult.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (const ColliderRecord* lone = loneCollider(o); lone && !accepted(lone, mask, triggers))
                return false;
            if (grounds && o->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE) {
                grounds->push_back(o);
                return false;
            }
            return true;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            const ColliderRecord* rec = colliderOf(r.m_collisionObject, child);
            if (!accepted(rec, mask, triggers)) return m_closestHitFraction;
            if (!all && closest && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            btVector3 normal = normalInWorldSpace
                                   ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            if (!all) {
                closest = rec;
                closestNormal = normal;
                m_closestHitFraction = r.m_hitFraction;
                m_collisionObject = r.m_collisionObject;
                return m_closestHitFraction;
            }
            hits->emplace_back(
                makeHit(*rec, from.lerp(to, r.m_hitFraction), normal, r.m_hitFraction * length), rec->id);
            return m_closestHitFraction;
        }
    };

    struct SweepCollector : btCollisionWorld::ConvexResultCallback {
        std::uint32_t mask;
        TriggerInteraction triggers;
        float length;
        std::optional<RaycastHit> best;

        bool needsCollision(btBroadphaseProxy*) const override { return true; }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            const ColliderRecord* rec = colliderOf(r.m_hitCollisionObject, child);
            if (!accepted(rec, mask, triggers)) return m_closestHitFraction;
            if (best && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                        r.m_hitNormalLocal;
            best = makeHit(*rec, r.m_hitPointLocal, normal, r.m_hitFraction * length);
            m_closestHitFraction = r.m_hitFraction;
            return m_closestHitFraction;
        }
    };

    static bool usableQuery(const Vec3& direction, float maxDistance) {
        float len = glm::length(direction);
        return std::isfinite(len) && len > 1e-12f && maxDistance > 0.0f && !std::isnan(maxDistance);
    }

    // A long ray over a height field walks every grid cell under it, so the fields a closest-hit
    // ray passes are left to the end: a field that the ray up to the closest hit so far (with a
    // little to spare) does not meet cannot be nearer, and one that it meets is tested along the
    // whole ray as Bullet would have, so that the answer is the one of a single pass.
    void testGrounds(RayCollector& collector) {
        const btTransform from(btMatrix3x3::getIdentity(), collector.from);
        const btTransform to(btMatrix3x3::getIdentity(), collector.to);
        for (const btCollisionObject* ground : rayGrounds) {
            if (collector.m_closestHitFraction <= 0) return;
            auto* o = const_cast<btCollisionObject*>(ground);
            if (collector.closest) {
                RayCollector probe;
                probe.mask = collector.mask;
                probe.triggers = collector.triggers;
                probe.all = false;
                const btScalar reach = std::min<btScalar>(1, collector.m_closestHitFraction * 1.001f +
                                                                 0.01f / std::max(collector.length, 1e-6f));
                const btTransform near(btMatrix3x3::getIdentity(), collector.from.lerp(collector.to, reach));
                btCollisionWorld::rayTestSingle(from, near, o, o->getCollisionShape(), o->getWorldTransform(),
                                                probe);
                if (!probe.closest) continue;
            }
            btCollisionWorld::rayTestSingle(from, to, o, o->getCollisionShape(), o->getWorldTransform(),
                                            collector);
        }
    }

    // Every hit (all) or the closest one; hits come back nearest first.
    std::optional<RaycastHit> rayTest(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      std::uint32_t mask, TriggerInteraction triggers,
                                      std::vector<std::pair<RaycastHit, std::uint64_t>>* all) {
        if (!usableQuery(direction, maxDistance)) return std::nullopt;
        sync();
        world.updateAabbs();
        float length = std::min(maxDistance, Physics::kMaxQueryDistance);
        RayCollector collector;
        collector.mask = mask;
        collector.triggers = triggers;
        collector.all = all != nullptr;
        collector.hits = all;
        collector.from = toBt(origin);
        collector.to = toBt(origin + glm::normalize(direction) * length);
        collector.length = length;
        rayGrounds.clear();
        if (!all) collector.grounds = &rayGrounds;
        world.rayTest(collector.from, collector.to, collector);
        testGrounds(collector);
        if (all) {
            std::sort(all->begin(), all->end(), [](const auto& x, const auto& y) {
                return x.first.distance != y.first.distance ? x.first.distance < y.first.distance
                                                            : x.second < y.second;
            });
            return std::nullopt;
        }
        if (!collector.closest) return std::nullopt;
        float fraction = collector.m_closestHitFraction;
        return makeHit(*collector.closest, collector.from.lerp(collector.to, fraction),
                       collector.closestNormal, fraction * length);
    }

    // Bullet's default pools hold 4,096 contact manifolds and pair algorithms (about 4 MiB) from
    // the start; a level keeps a few dozen pairs, and Bullet takes memory from the heap for any
    // beyond the pools.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }

    btDefaultCollisionConfiguration configuration{poolSizes()};
    Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    btEmptyShape emptyShape;
    std::map<std::uint64_t, std::unique_ptr<ColliderRecord>> colliders;
    std::map<std::uint64_t, std::unique_ptr<BodyRecord>> bodies;
    std::unordered_set<PairKey, PairKeyHash> ignored;
    std::vector<Touch> touching; // by key
    // sync's and pushPoses' own list: the colliders whose transforms moved since their last look,
    // in the order of creation.
    std::vector<ColliderRecord*> movedColliders;
    std::vector<KinematicMotion> kinematicMotions;    // by place in bodyOrder, see setKinematicVelocity
    std::vector<const btCollisionObject*> rayGrounds; // see testGrounds
    // Scratch space of notify(), kept to spare allocations.
    std::vector<Found> found;
    std::vector<OverlapFound> overlaps; // from settleWithoutContacts, during the step
    std::vector<ContactPoint> manifoldContacts;
    std::vector<ContactPoint> pairContacts;
    std::vector<Event> events;
    std::vector<Touch> next;
    std::vector<Behaviour*> receivers;
    Collision collision;
    mutable std::vector<const Transform*> chainScratch;
    std::vector<std::pair<int, BodyRecord*>> pullOrder;
    std::vector<ColliderRecord*> colliderOrder;   // by creation, rebuilt when the sets change
    std::vector<ColliderRecord*> bodyColliders;   // those of colliderOrder with a body
    std::vector<btCollisionObject*> awakeScratch; // World::updateAabbs
    std::vector<BodyRecord*> carriers;            // bodies whose riders' solids they carry
    std::vector<BodyRecord*> riders;              // bodies riding a carrier
    bool ridingDirty = true;
    std::uint64_t ridingVersion = 0;
    bool bodyCollidersStale = true;
    std::vector<ColliderRecord*> placedStatics; // static objects put somewhere since the last look
    std::vector<ColliderRecord*> lookedStatics; // static objects the last look saw put somewhere
    std::vector<BodyRecord*> bodyOrder;
    bool orderDirty = true;
    bool structureDirty = true;
    bool shapesDirty = true; // some collider may need its shape built
    std::uint64_t matrixRevision = 0;
};

// ---- PhysicsWorld ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Components outliving the world (never in a scene's own teardown) must not call back into it.
    for (auto& [id, rec] : m_impl->colliders) {
        rec->collider->m_record = nullptr;
        rec->collider->m_world = nullptr;
    }
    for (auto& [id, body] : m_impl->bodies) {
        body->rigidbody->m_record = nullptr;
        body->rigidbody->m_world = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::of(Scene& scene) {
    return scene.serviceOrAdd<PhysicsWorld>();
}

void PhysicsWorld::physicsStep() {
    Impl& impl = *m_impl;
    impl.sync();
    impl.applyDrag(Physics::kFixedStep);
    impl.applyPendingPushes();
    impl.recordStepVelocities();
    impl.notePosesBeforeStep();
    impl.markRestingObjects();
    impl.overlaps.clear();
    // Zero sub-steps: exactly one step of the given length; drawn poses are blended by update().
    impl.world.stepSimulation(Physics::kFixedStep, 0, Physics::kFixedStep);
    impl.pullPoses();
    impl.notePosesAfterStep();
    impl.notify();
}

void PhysicsWorld::update() {
    m_impl->placeDrawnPoses(Time::fixedStepFraction());
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, TriggerInteraction triggers) {
    return m_impl->rayTest(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 std::uint32_t layerMask, TriggerInteraction triggers) {
    std::vector<std::pair<RaycastHit, std::uint64_t>> hits;
    m_impl->rayTest(origin, direction, maxDistance, layerMask, triggers, &hits);
    std::vector<RaycastHit> out;
    out.reserve(hits.size());
    for (auto& [hit, id] : hits)
        out.push_back(std::move(hit));
    return out;
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                                   float maxDistance, std::uint32_t layerMask,
                                                   TriggerInteraction triggers) {
    if (!Impl::usableQuery(direction, maxDistance) || !(radius > 0.0f)) return std::nullopt;
    Impl& impl = *m_impl;
    impl.sync();
    impl.world.updateAabbs();
    float length = std::min(maxDistance, Physics::kMaxQueryDistance);
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), toBt(origin));
    btTransform to(btQuaternion::getIdentity(), toBt(origin + glm::normalize(direction) * length));
    Impl::SweepCollector collector;
    collector.mask = layerMask;
    collector.triggers = triggers;
    collector.length = length;
    impl.world.convexSweepTest(&sphere, from, to, collector, 0.0f);
    return collector.best;
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    PairKey key = keyOf(a.physicsId(), b.physicsId());
    int counted = 0;
    if (ignore) {
        if (m_impl->ignored.insert(key).second) counted = 1;
        std::erase_if(m_impl->touching,
                      [&](const Impl::Touch& t) { return t.key == key; }); // silently, as disabled
    } else if (m_impl->ignored.erase(key) > 0) {
        counted = -1;
    }
    if (a.m_record) a.m_record->ignores += counted;
    if (b.m_record) b.m_record->ignores += counted;
    if (a.m_record) m_impl->forgetContactsOf(*a.m_record);
    if (b.m_record) m_impl->forgetContactsOf(*b.m_record);
}

bool PhysicsWorld::isIgnoringCollision(const Collider& a, const Collider& b) const {
    return m_impl->ignored.count(keyOf(a.physicsId(), b.physicsId())) > 0;
}

std::size_t PhysicsWorld::colliderCount() const {
    return m_impl->colliders.size();
}
std::size_t PhysicsWorld::bodyCount() const {
    return m_impl->bodies.size();
}
void PhysicsWorld::forEachBody(const std::function<void(const Rigidbody&)>& visit) const {
    for (const auto& [id, body] : m_impl->bodies)
        if (body->rigidbody) visit(*body->rigidbody);
}
std::size_t PhysicsWorld::touchingPairCount() const {
    return m_impl->touching.size();
}

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.m_record) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &collider;
    rec->transform = &collider.transform();
    rec->ref = Ref<Collider>(collider);
    rec->id = collider.physicsId();
    rec->trigger = collider.isTrigger();
    rec->world = m_impl.get();
    for (const PairKey& key : m_impl->ignored) // pairs named before the collider joined
        rec->ignores += (key.first == rec->id) + (key.second == rec->id);
    // Room for the per-step notes of a part a few levels under its body, so that following it
    // does not allocate while it flies.
    rec->relativeInputs.reserve(48);
    rec->carry.values.reserve(48);
    rec->chain.reserve(8);
    rec->triggerReceivers.reserve(8);
    rec->collisionReceivers.reserve(8);
    collider.m_record = rec.get();
    collider.m_world = this;
    m_impl->colliders.emplace(rec->id, std::move(rec));
    m_impl->structureDirty = true;
    m_impl->orderDirty = true;
}

void PhysicsWorld::removeCollider(Collider& collider) {
    ColliderRecord* rec = collider.m_record;
    if (!rec) return;
    m_impl->dropPairsOf(rec->id);
    m_impl->detachShape(*rec);
    std::erase(m_impl->placedStatics, rec);
    std::erase(m_impl->lookedStatics, rec);
    collider.m_record = nullptr;
    m_impl->colliders.erase(rec->id);
    m_impl->orderDirty = true;
}

void PhysicsWorld::colliderChanged(Collider& collider) {
    ColliderRecord* rec = collider.m_record;
    if (!rec) return;
    if (rec->trigger != collider.isTrigger()) {
        // A collider that turns into a trigger (or back) starts its contacts afresh.
        m_impl->dropPairsOf(rec->id);
        m_impl->detachShape(*rec);
        rec->trigger = collider.isTrigger();
        if (rec->body) rec->body->needsRebuild = true;
    }
    rec->needsShape = m_impl->shapesDirty = true;
}

void PhysicsWorld::addBody(Rigidbody& rigidbody) {
    if (rigidbody.m_record) return;
    auto rec = std::make_unique<BodyRecord>();
    rec->rigidbody = &rigidbody;
    rec->transform = &rigidbody.transform();
    rec->ref = Ref<Rigidbody>(rigidbody);
    rec->id = rigidbody.m_physicsId;
    rec->compound = std::make_unique<btCompoundShape>(false, 0);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &m_impl->emptyShape, btVector3(1, 1, 1));
    info.m_friction = 0.6f;
    rec->body = std::make_unique<btRigidBody>(info);
    rec->body->setUserIndex(detail::kBodyObject);
    rec->body->setUserPointer(rec.get());
    rec->body->setCenterOfMassTransform(poseOf(rigidbody.transform()));
    rec->carry.values.reserve(48); // see addCollider
    rigidbody.m_record = rec.get();
    rigidbody.m_world = this;
    m_impl->configure(*rec);
    m_impl->bodies.emplace(rec->id, std::move(rec));
    m_impl->structureDirty = true;
    m_impl->orderDirty = true;
}

void PhysicsWorld::removeBody(Rigidbody& rigidbody) {
    BodyRecord* rec = rigidbody.m_record;
    if (!rec) return;
    if (rec->carrier) m_impl->dropCarried(*rec->carrier);
    rec->carrier = nullptr;
    std::erase(m_impl->riders, rec);
    if (rec->carried) {
        m_impl->dropCarried(*rec);
        for (auto& [id, b] : m_impl->bodies)
            if (b->carrier == rec) {
                b->carrier = nullptr;
                b->needsRebuild = true; // back in the world at the next look
                std::erase(m_impl->riders, b.get());
            }
        std::erase(m_impl->carriers, rec);
    }
    m_impl->ridingDirty = true;
    m_impl->takeBodyOutOfWorld(*rec);
    for (auto& [id, c] : m_impl->colliders) {
        if (c->body != rec) continue;
        m_impl->detachShape(*c);
        c->body = nullptr;
        c->needsShape = m_impl->shapesDirty = true;
    }
    rigidbody.m_record = nullptr;
    rigidbody.transform().clearDrawnPose();
    m_impl->bodies.erase(rec->id);
    m_impl->structureDirty = true;
    m_impl->orderDirty = true;
}

void PhysicsWorld::bodyChanged(Rigidbody& rigidbody) {
    if (rigidbody.m_record) m_impl->configure(*rigidbody.m_record);
}

} // namespace engine
