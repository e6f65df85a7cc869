/*
 * Moves a cube by writing its transform, either stepwise by frame time or in one jump, and records
 * where it stood before a directional move or a jump.
 */
#include "world/Cube.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/MathUtil.h"

namespace tako {

void Cube::Fields(FieldList<Cube>& f) {
    f.Add("_nodeObjects", &Cube::_nodeObjects)
        .Add("_sideWalls", &Cube::_sideWalls)
        .Add("_walls", &Cube::_walls)
        .Enum("_cubeLocationType", &Cube::_cubeLocationType, PlayerSelectionNames())
        .Add("Id", &Cube::CubeId)
        .Add("_previousPosition", &Cube::_previousPosition)
        .Add("_currentPosition", &Cube::_currentPosition);
}

Vec3 Cube::Move(Vec3 direction, float speed) {
    Transform& transform = GetTransform();
    _previousPosition = transform.Position();
    const Vec3 displacement = direction.Normalized() * speed * Time::Delta();
    transform.Translate(displacement, Space::World);
    return displacement;
}

// Only end drives the step; start affects nothing but the returned vector. At speed 5 and a frame
// of 0.02 s a call covers a tenth of what remains, so a caller ends the approach with
// TeleportToPoint.
Vec3 Cube::Move(Vec3 start, Vec3 end, float speed) {
    Transform& transform = GetTransform();
    transform.SetPosition(Lerp(transform.Position(), end, Time::Delta() * speed));
    return end - start;
}

void Cube::TeleportToPoint(Vec3 newPosition) {
    Transform& transform = GetTransform();
    _previousPosition = transform.Position();
    transform.SetPosition(newPosition);
    _currentPosition = newPosition;
}

}  // namespace tako
