/*
 * Carries the end of a move clip from the mesh to the Obstacle on its direct parent, where the
 * move is finished; without one it logs an error and changes nothing.
 */
#include "puzzle/ObstacleMesh.h"

#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "puzzle/Obstacle.h"

namespace tako {

void ObstacleMesh::OnCompleteMove() {
    SceneObject* parent = Owner().Parent();
    Obstacle* obstacle = parent != nullptr ? parent->GetComponent<Obstacle>() : nullptr;
    if (obstacle == nullptr) {
        Log::Error("Obstacle mesh \"" + Owner().Name() + "\" has no obstacle on its parent");
        return;
    }
    obstacle->OnCompleteMove();
}

}  // namespace tako
