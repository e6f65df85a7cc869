#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "world/CustomPhysicsRaycast3D.h"

namespace tako {

class Cube;
class Node;

// A wall piece on a cube face. Its normal ray (from child "NormalStart" to child "NormalEnd", layer
// "WallLink") switches it off when it meets a piece of a touching cube and on when it meets only itself.
class WallLink : public Component {
    TAKO_COMPONENT(WallLink, Component)

public:
    static void Fields(FieldList<WallLink>& f);

    Node* LinkedGroundNode() const { return _linkedGroundNode.Get(); }
    CustomPhysicsRaycast3D& NormalRay() { return _normalRay; }
    int WallId() const { return _wallId; }
    SceneObject* Plane() const { return _plane.Get(); }
    void SetPlane(SceneObject* plane) { _plane = plane; }
    SceneObject* Corner() const { return _corner.Get(); }
    void SetCorner(SceneObject* corner) { _corner = corner; }
    SceneObject* NorthCorner() const { return _northCorner.Get(); }
    void SetNorthCorner(SceneObject* corner) { _northCorner = corner; }
    SceneObject* OtherCornerWall() const { return _otherCornerWall.Get(); }
    void SetOtherCornerWall(SceneObject* wall) { _otherCornerWall = wall; }
    Cube* ParentCube() const { return _parentCube.Get(); }

    // Takes the parent's cube, sets up the normal ray and the id.
    void Created() override;
    // Subscribes to the normal ray's hits.
    void Enabled() override;
    // Casts the normal ray once.
    void Start() override;
    void Disabled() override;
    void Destroyed() override;

    // Plane parts, corner and north corner by their overlap rules, then the tag from the name.
    void EnableWall();
    // Hides the plane (or its parts), the corner and the north corner; tags the piece "Untagged".
    void DisableWall();
    void ResetWall() { EnableWall(); }
    void EnableWallMesh();
    void DisableWallMesh();

private:
    void OnNormalRayHit(CustomPhysicsRaycast3D& ray, CustomPhysicsRaycast3DArgs& args);
    void Subscribe();
    void Unsubscribe();

    Ref<Node> _linkedGroundNode;
    CustomPhysicsRaycast3D _normalRay;
    int _wallId = 0;
    Ref<SceneObject> _plane;
    Ref<SceneObject> _corner;
    Ref<SceneObject> _northCorner;
    Ref<SceneObject> _otherCornerWall;
    Ref<Cube> _parentCube;
    bool _subscribed = false;
};

}  // namespace tako
