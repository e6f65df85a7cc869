#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tako {

class Mesh;

// Builders of the built-in primitive meshes (see Mesh::Primitive for their sizes).
class MeshPrimitives {
public:
    static const std::vector<std::string>& Names();
    // A fresh mesh, or null for an unknown name.
    static std::unique_ptr<Mesh> Build(std::string_view name);

    static std::unique_ptr<Mesh> Cube();
    static std::unique_ptr<Mesh> Sphere(int segments = 24, int rings = 12);
    static std::unique_ptr<Mesh> Cylinder(int segments = 24);
    static std::unique_ptr<Mesh> Capsule(int segments = 24, int capRings = 6);
    static std::unique_ptr<Mesh> Quad();
    static std::unique_ptr<Mesh> Plane(int cells = 10);
    static std::unique_ptr<Mesh> Disc(int segments = 24);
    static std::unique_ptr<Mesh> Cone(int segments = 24);
};

}  // namespace tako
