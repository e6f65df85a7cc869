/*
 * Tells how two wall pieces meet by comparing their ends along their up axes, and whether a piece
 * has an active plane among its direct children.
 */
#include "puzzle/CornerQuery.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace tako {

namespace {
constexpr float kCornerMeetDistance = 0.1f;
constexpr float kPieceHalfSize = 5.0f;
}  // namespace

NodeCornerType CornerOfWallPieces(const Transform& a, const Transform& b) {
    // Pieces at (0,0,0) with up (0,1,0) and at (5,5,0) with up (-1,0,0) both end at (0,5,0),
    // giving BENDIN.
    if (Distance(a.Position() + a.Up() * kPieceHalfSize, b.Position() + b.Up() * kPieceHalfSize) < kCornerMeetDistance) {
        return NodeCornerType::BENDIN;
    }
    if (Distance(a.Position() - a.Up() * kPieceHalfSize, b.Position() - b.Up() * kPieceHalfSize) < kCornerMeetDistance) {
        return NodeCornerType::BENDOUT;
    }
    return NodeCornerType::NONE;
}

bool HasActivePlane(const SceneObject& piece) {
    for (const SceneObject* child : piece.Children()) {
        if (child->ActiveInHierarchy() && (child->Name() == "P_Plane001" || child->Name() == "P_Wall001")) {
            return true;
        }
    }
    return false;
}

}  // namespace tako
