/*
 * Shows either the intact model or its pieces, and throws the pieces with random impulses. The
 * pieces are gathered once, in SetRefs or on awake, into two lists that share an index.
 * ResetObject only switches what is visible; positions, rotations and speeds are put right at the
 * start of the next Explode.
 */
#include "world/ExplodingObjectBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"

namespace QuarrixSDKSlim {

namespace {

constexpr const char* k_ModelName = "Model";
constexpr const char* k_ExplodedModelName = "Exploded Model";

void show(const engine::Ref<engine::GameObject>& i_Object, bool i_Show) {
    if (i_Object) i_Object->setActive(i_Show);
}

} // namespace

void ExplodingObjectBase::awake() {
    // Both models are needed: with either missing, visibility stays as it is and no pieces are
    // gathered.
    if (!Model || !ExplodedModel) return;
    show(Model, true);
    show(ExplodedModel, false);
    // Filled at set-up time already: the pieces are known.
    if (!ExplodedModelPieces.empty()) return;
    collectPieces();
}

void ExplodingObjectBase::SetRefs() {
    Model = gameObject().findDeep(k_ModelName);
    ExplodedModel = gameObject().findDeep(k_ExplodedModelName);
    // collectPieces appends, so without clearing, a second SetRefs would list every piece twice.
    ExplodedModelPieces.clear();
    ExplodedModelPiecesPos.clear();
    if (ExplodedModel) collectPieces();
}

void ExplodingObjectBase::collectPieces() {
    for (engine::Transform* child : ExplodedModel->transform().children()) {
        engine::GameObject& piece = child->gameObject();
        engine::Rigidbody* body = piece.getComponent<engine::Rigidbody>();
        // A child without a body gets one, so that it can be thrown like the others.
        if (!body) body = &piece.addComponent<engine::Rigidbody>();
        body->setIsKinematic(true);
        // Both lists grow together, which keeps piece i and position i matched.
        ExplodedModelPieces.emplace_back(body);
        ExplodedModelPiecesPos.push_back(child->localPosition());
    }
}

void ExplodingObjectBase::Explode(engine::Vec3 i_ExplosionCenter) {
    if (!ExplodedModel) return;
    show(Model, false);
    show(ExplodedModel, true);
    for (std::size_t i = 0; i < ExplodedModelPieces.size(); ++i) {
        m_DummyPiece = ExplodedModelPieces[i];
        // A piece that no longer exists is skipped; its slot stays, so later indices still match.
        if (!m_DummyPiece) continue;
        engine::Transform& piece = m_DummyPiece->gameObject().transform();
        // The lists are public and may differ in length; a piece with no recorded position bursts
        // from where it is.
        if (i < ExplodedModelPiecesPos.size()) piece.setLocalPosition(ExplodedModelPiecesPos[i]);
        // This is the identity, with w first. Only positions are recorded, so each piece starts
        // unrotated relative to its parent.
        piece.setLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        // Clears motion left from an earlier burst, which would otherwise add to the new impulses.
        m_DummyPiece->setVelocity(engine::Vec3(0.0f));
        m_DummyPiece->setAngularVelocity(engine::Vec3(0.0f));
        // Released only after it is back in place; collectPieces made it kinematic, and forces
        // don't move a kinematic body.
        m_DummyPiece->setIsKinematic(false);

        // Drawn afresh for each piece, so they don't all fly alike: a range of (2, 5) gives each
        // its own impulse between those values.
        float force = engine::Random::range(ExplosionForceRange.x, ExplosionForceRange.y);
        float upwards = engine::Random::range(ExplosionUpModifierRange.x, ExplosionUpModifierRange.y);
        m_DummyPiece->addExplosionForce(force, i_ExplosionCenter, ExplosionRadius, upwards,
                                        engine::ForceMode::Impulse);
        // Runs along the fixed right axis whatever the explosion centre: a HorizontalForce of 3
        // gives between -3 and 3, so pieces go to either side.
        float sideways = engine::Random::range(-HorizontalForce, HorizontalForce);
        m_DummyPiece->addForce(engine::kRight * sideways, engine::ForceMode::Impulse);
        engine::Vec3 spin{engine::Random::range(-Torque, Torque), engine::Random::range(-Torque, Torque),
                          engine::Random::range(-Torque, Torque)};
        m_DummyPiece->addTorque(spin, engine::ForceMode::Impulse);
    }
    // The member only serves the loop; clearing it avoids keeping a reference to the last piece.
    m_DummyPiece.reset();
}

void ExplodingObjectBase::ResetObject() {
    show(Model, true);
    show(ExplodedModel, false);
}

void ExplodingObjectBase::onDisable() {
    // An object disabled after bursting is whole again when it is next enabled.
    ResetObject();
}

void ExplodingObjectBase::OnCoreLoop_Reset() {
    ResetObject();
}

} // namespace QuarrixSDKSlim
