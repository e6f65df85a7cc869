/*
 * Keeps the two copies of a block in step while it changes world or rides a turntable.
 * ObstacleManager asks CheckMoveValidity, then calls Move on the present copy and on its
 * counterpart; each half ends in OnCompleteMove, which flips _position, refreshes what is shown
 * and shifts the object. The counterpart gets there inside Move, the primary when ObstacleMesh
 * forwards the end of its clip, so in between the copies disagree about the position. OnLift and
 * OnDrop form a separate pair that reparents both copies and relies on the parents recorded at the
 * lift.
 */
#include "puzzle/Obstacle.h"

#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/physics/Collider.h"
#include "player/Slider.h"
#include "puzzle/ConductorFriend.h"
#include "puzzle/ObstacleManager.h"

namespace tako {

namespace {

// World units per cube unit.
constexpr float kCubeUnit = 10.0f;

// Looks at direct children only and takes the first match; a "Mesh" nested deeper is not found.
SceneObject* ChildNamed(const SceneObject& owner, std::string_view name) {
    for (SceneObject* child : owner.Children()) {
        if (child->Name() == name) return child;
    }
    return nullptr;
}

void PlayOn(SceneObject* object, std::string_view state) {
    if (Animator* animator = object != nullptr ? object->GetComponent<Animator>() : nullptr) {
        animator->Play(state);
    }
}

}  // namespace

void Obstacle::Fields(FieldList<Obstacle>& f) {
    f.Add("_moveUnits", &Obstacle::_moveUnits)
        .Add("_other", &Obstacle::_other)
        .Enum("_position", &Obstacle::_position, PlayerSelectionNames())
        .Enum("_location", &Obstacle::_location, PlayerSelectionNames())
        .Enum("_type", &Obstacle::_type, NodeObstacleTypesNames())
        .Enum("_surfaceType", &Obstacle::_surfaceType, NodeSurfaceNames());
}

void Obstacle::Created() {
    _mesh = ChildNamed(Owner(), "Mesh");
    _target = ChildNamed(Owner(), "Target");
    ShowPresence();
    if (SceneObject* target = _target.Get()) {
        Transform& t = target->GetTransform();
        // A copy in INSIDE_PLUM is absent while the block is outside, and the next move then steps
        // down, so its marker goes down; the other world's goes up. One shift is enough, because
        // later moves carry the whole object, marker included.
        const float shift = _location == PlayerSelection::INSIDE_PLUM ? -static_cast<float>(_moveUnits)
                                                                      : static_cast<float>(_moveUnits);
        t.SetLocalPosition(t.LocalPosition() + Vec3{0.0f, shift, 0.0f});
    }
}

void Obstacle::ShowPresence() {
    const bool present = IsPresent();
    if (SceneObject* mesh = _mesh.Get()) mesh->SetActive(present);
    if (SceneObject* target = _target.Get()) target->SetActive(!present);
    // The collider follows the mesh, so an absent copy does not block its node.
    if (Collider* collider = GetComponent<Collider>()) collider->SetEnabled(present);
}

bool Obstacle::CheckMoveValidity(const Camera& mainCamera, NodeObstacleTypes activationType) const {
    // Only the present copy of a pair at rest starts a move. A counterpart half completes at once, so without
    // this the other world's list would find that copy present and move the pair a second time.
    const Obstacle* other = _other.Get();
    if (other == nullptr || !IsPresent() || other->Position() != _position) {
        return false;
    }
    // Being present is not enough: the spot must also be seen from the camera in this copy's own
    // world.
    if (!Slider::IsVisible(GetTransform(), _location, mainCamera)) {
        return false;
    }
    return activationType == _type || _type == NodeObstacleTypes::ALL;
}

// Shows the mesh on both halves first. For the counterpart this lasts only until OnCompleteMove
// calls ShowPresence, which decides again from the flipped position.
void Obstacle::Move(bool isOther) {
    _isOther = isOther;
    if (SceneObject* target = _target.Get()) target->SetActive(false);
    if (SceneObject* mesh = _mesh.Get()) mesh->SetActive(true);
    if (!isOther && _position == PlayerSelection::INSIDE_PLUM) {
        PlayOn(_mesh.Get(), "MoveUp");
    } else if (!isOther && _position == PlayerSelection::OUTSIDE_PLUM) {
        PlayOn(_mesh.Get(), "MoveDown");
    } else {
        PlayOn(_mesh.Get(), "Reset");
        OnCompleteMove();
    }
}

// Flips the position before anything else, since both ShowPresence and the direction of the step
// read the new value.
void Obstacle::OnCompleteMove() {
    if (_position == PlayerSelection::INSIDE_PLUM) {
        _position = PlayerSelection::OUTSIDE_PLUM;
    } else if (_position == PlayerSelection::OUTSIDE_PLUM) {
        _position = PlayerSelection::INSIDE_PLUM;
    }
    ShowPresence();
    Transform& t = GetTransform();
    // With _moveUnits 2 the step is 20 world units: a block that was INSIDE_PLUM is now
    // OUTSIDE_PLUM and rises 20 along its own up axis, and the way back lowers it by the same 20.
    const float step = static_cast<float>(_moveUnits) * kCubeUnit;
    if (_position == PlayerSelection::OUTSIDE_PLUM) {
        t.SetPosition(t.Position() + t.Up() * step);
    } else if (_position == PlayerSelection::INSIDE_PLUM) {
        t.SetPosition(t.Position() - t.Up() * step);
    }
    // The manager counts one completion per pair, so the counterpart must stay silent or the count
    // would run ahead.
    if (_isOther) {
        return;
    }
    if (ObstacleManager* manager = Manager()) {
        manager->OnCompleteMove();
    } else {
        Log::Error("Obstacle \"" + Owner().Name() + "\" has no obstacle manager above it; its move is not reported");
    }
}

// The search starts at the parent, so a manager on the obstacle's own object is not considered.
ObstacleManager* Obstacle::Manager() const {
    const SceneObject* parent = Owner().Parent();
    return parent != nullptr ? parent->GetComponentInParent<ObstacleManager>(true) : nullptr;
}

void Obstacle::OnLift(ConductorFriend& conductor, NodeSurface nodeSurface) {
    (void)nodeSurface;
    // Must be read before SetParent below, after which Parent() would give the turntable.
    _orignalParentTransform = GetTransform().Parent();
    if (Obstacle* other = _other.Get()) {
        // The counterpart turns about the mirror pivot that stands to it as the conductor stands to this copy.
        Transform& mirror = conductor.GetOtherTransform(other->GetTransform(),
                                                        conductor.GetTransform().Position() - GetTransform().Position());
        _otherOriginalParentTransform = other->GetTransform().Parent();
        other->GetTransform().SetParent(&mirror, true);
    }
    GetTransform().SetParent(&conductor.ThisTransform(), true);
}

void Obstacle::OnDrop(ConductorFriend& conductor, NodeSurface nodeSurface) {
    (void)conductor;
    (void)nodeSurface;
    // The world pose is kept, so the block stays where the turn left it instead of jumping back to
    // its old local place.
    GetTransform().SetParent(_orignalParentTransform.Get(), true);
    if (Obstacle* other = _other.Get(); other != nullptr && _otherOriginalParentTransform.Get() != nullptr) {
        other->GetTransform().SetParent(_otherOriginalParentTransform.Get(), true);
        // Clearing the record makes a repeated drop leave the counterpart alone until the next
        // lift stores a parent again.
        _otherOriginalParentTransform = nullptr;
        other->SetEnabled(true);
    }
}

}  // namespace tako
