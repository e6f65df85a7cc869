/*
 * Decides whether a wall piece is shown from what its normal ray meets. Created prepares the ray
 * and the id, Enabled subscribes, and the cast in Start leads to OnNormalRayHit, which calls
 * EnableWall or DisableWall. EnableWall also compares plane parts and the corner with overlapping
 * colliders, and can switch parts of other pieces on. The tag is rewritten along with the
 * visibility, so it shows which of the two ran last.
 */
#include "world/WallLink.h"

#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "world/Cube.h"
#include "world/Node.h"

namespace tako {

namespace {

// A tenth of the size keeps the test near the part's centre, so a neighbour that merely touches
// its edge does not count as coinciding.
constexpr float kPartBoxScale = 0.1f;

// Colliders on layer "Wall" overlapping a shrunken copy of the box.
std::vector<Collider*> OverlapShrunk(const BoxCollider& box) {
    const Transform& t = box.GetTransform();
    return Physics::OverlapBox(t.Position(), box.Size() * kPartBoxScale, t.Rotation(), LayerMask::GetMask("Wall"));
}

// The first child (sibling order) that carries a box collider.
BoxCollider* FirstBoxChild(const SceneObject& object) {
    for (SceneObject* child : object.Children()) {
        if (BoxCollider* box = child->GetComponent<BoxCollider>()) {
            return box;
        }
    }
    return nullptr;
}

SceneObject* ChildNamed(const SceneObject& object, std::string_view name) {
    Transform* found = object.GetTransform().Find(name);
    return found != nullptr ? &found->Owner() : nullptr;
}

}  // namespace

void WallLink::Fields(FieldList<WallLink>& f) {
    f.Add("_linkedGroundNode", &WallLink::_linkedGroundNode)
        .Add("_normalRay", &WallLink::_normalRay)
        .Add("_plane", &WallLink::_plane)
        .Add("_corner", &WallLink::_corner)
        .Add("_northCorner", &WallLink::_northCorner)
        .Add("_otherCornerWall", &WallLink::_otherCornerWall);
}

void WallLink::Created() {
    SceneObject& self = Owner();
    SceneObject* parent = self.Parent();
    _parentCube = parent != nullptr ? parent->GetComponent<Cube>() : nullptr;
    _normalRay.Name = "Normal";
    _normalRay.RayOrigin = ChildNamed(self, "NormalStart");
    _normalRay.RayTarget = ChildNamed(self, "NormalEnd");
    _normalRay.LayerMask = LayerMask::GetMask("WallLink");
    _normalRay.Initialize();
    _wallId = self.Id();
}

void WallLink::Enabled() { Subscribe(); }

// The handler has to be subscribed before this cast, or its result would be missed.
void WallLink::Start() { _normalRay.Cast(); }

void WallLink::Disabled() { Unsubscribe(); }

void WallLink::Destroyed() { Unsubscribe(); }

// The flag keeps the handler registered at most once and lets Destroyed follow Disabled without
// removing it twice.
void WallLink::Subscribe() {
    if (!_subscribed) {
        _normalRay.RayHit.Add(this, &WallLink::OnNormalRayHit);
        _subscribed = true;
    }
}

void WallLink::Unsubscribe() {
    if (_subscribed) {
        _normalRay.RayHit.Remove(this, &WallLink::OnNormalRayHit);
        _subscribed = false;
    }
}

void WallLink::OnNormalRayHit(CustomPhysicsRaycast3D& ray, CustomPhysicsRaycast3DArgs& args) {
    (void)ray;
    // One foreign piece outweighs the rest, whatever the order: hits of itself and then another
    // piece enable the wall first and disable it on the second pass. An empty list leaves the wall
    // as it was.
    for (const RaycastHit& hit : args.Hits) {
        Collider* collider = hit.collider.Get();
        const WallLink* other = collider != nullptr ? collider->GetComponent<WallLink>() : nullptr;
        if (other != nullptr && other->WallId() != _wallId) {
            DisableWall();
            return;
        }
        EnableWall();
    }
}

void WallLink::EnableWall() {
    // Plane parts: of two coinciding parts the one with the larger identity stays.
    if (SceneObject* plane = _plane.Get()) {
        if (plane->ChildCount() == 0) {
            plane->SetActive(true);
        } else {
            const std::vector<SceneObject*> parts = plane->Children();
            for (SceneObject* part : parts) {
                const BoxCollider* box = part->GetComponent<BoxCollider>();
                // A part without a box collider cannot be compared, so it counts as free and is
                // shown.
                const std::vector<Collider*> overlaps = box != nullptr ? OverlapShrunk(*box) : std::vector<Collider*>{};
                if (overlaps.empty()) {
                    plane->SetActive(true);
                    part->SetActive(true);
                    continue;
                }
                for (Collider* collider : overlaps) {
                    SceneObject& other = collider->Owner();
                    // The search can return the part's own collider; if that is the only result,
                    // the part keeps its current state.
                    if (&other == part) {
                        continue;
                    }
                    // With ids 12 and 40, part 12 hides itself and shows 40, while the same test
                    // run from 40 does nothing. The outcome is therefore the same whichever piece
                    // is handled first.
                    if (part->Id() < other.Id()) {
                        part->SetActive(false);
                        other.SetActive(true);
                    }
                }
            }
        }
    }
    // Corner: hidden when its box meets another wall part.
    if (SceneObject* corner = _corner.Get()) {
        if (const BoxCollider* box = FirstBoxChild(*corner)) {
            const std::vector<Collider*> overlaps = OverlapShrunk(*box);
            // Only the first result is compared. If it is the corner's own box, the corner keeps
            // its current state.
            if (overlaps.empty()) {
                corner->SetActive(true);
            } else if (&overlaps.front()->Owner() != &box->Owner()) {
                corner->SetActive(false);
            }
        }
    }
    // North corner: follows the neighbouring wall's plane.
    SceneObject* northCorner = _northCorner.Get();
    const SceneObject* otherWall = _otherCornerWall.Get();
    if (northCorner != nullptr && otherWall != nullptr) {
        // Reads the neighbour as it is now; later changes to it reach this corner only when
        // EnableWall runs again.
        if (otherWall->ChildCount() == 0) {
            northCorner->SetActive(otherWall->ActiveSelf());
        } else {
            int inactive = 0;
            for (const SceneObject* child : otherWall->Children()) {
                inactive += child->ActiveSelf() ? 0 : 1;
            }
            // For a neighbour of two parts, one hidden part still leaves the corner shown; it goes
            // only when both are hidden.
            northCorner->SetActive(inactive < 2);
        }
    }
    const std::string& name = Owner().Name();
    Owner().SetTag(name == "NorthWall" || name == "SouthWall" ? "Wall" : "SideWall");
}

void WallLink::DisableWall() {
    if (SceneObject* plane = _plane.Get()) {
        if (plane->ChildCount() == 0) {
            plane->SetActive(false);
        } else {
            // Hides the parts and leaves the plane's own flag alone. A neighbour whose north
            // corner follows this plane counts the flags of the parts, so hiding just the plane
            // would not register there.
            for (SceneObject* part : plane->Children()) {
                part->SetActive(false);
            }
        }
    }
    if (SceneObject* corner = _corner.Get()) {
        corner->SetActive(false);
    }
    if (SceneObject* northCorner = _northCorner.Get()) {
        northCorner->SetActive(false);
    }
    Owner().SetTag("Untagged");
}

// Touches only the renderer on the plane object itself: active flags, the tag and the renderers of
// any parts stay as they are.
void WallLink::EnableWallMesh() {
    if (SceneObject* plane = _plane.Get()) {
        if (Renderer* renderer = plane->GetComponent<Renderer>()) {
            renderer->SetEnabled(true);
        }
    }
}

void WallLink::DisableWallMesh() {
    if (SceneObject* plane = _plane.Get()) {
        if (Renderer* renderer = plane->GetComponent<Renderer>()) {
            renderer->SetEnabled(false);
        }
    }
}

}  // namespace tako
