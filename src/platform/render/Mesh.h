#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/math/Color.h"
#include "platform/math/Mat4.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/render/Bounds.h"

namespace tako {

class Mesh;

// One piece of a combine: a mesh, the matrix that takes it into the combined mesh's space, and which
// of its submeshes to take.
struct CombineInstance {
    const Mesh* mesh = nullptr;
    Mat4 transform;
    int subMeshIndex = 0;
};

// Triangle geometry: vertex arrays of equal length (normals, uvs and colours may be empty) and one index
// list per submesh. Front faces wind clockwise seen from the front, so Cross(b - a, c - a) points out.
class Mesh : public Asset {
public:
    explicit Mesh(std::string name = "Mesh", std::string path = {}) : Asset(std::move(name), std::move(path)) {}

    // The built-in primitives by name: "Cube" (1 wide), "Sphere" (diameter 1), "Cylinder" and "Capsule"
    // (diameter 1, height 2, along y), "Quad" (1x1 in xy, facing -z), "Plane" (10x10 in xz, facing +y),
    // "Disc" (diameter 1 in xz, facing +y), "Cone" (base diameter 1 at y = -0.5, tip at y = 0.5).
    // Shared and never to be changed; null for an unknown name.
    static const Mesh* Primitive(std::string_view name);
    static const std::vector<std::string>& PrimitiveNames();

    // Appends every instance's vertices (positions and normals transformed) and triangles (indices
    // shifted). mergeSubMeshes: one submesh; else one submesh per instance. Uvs and colours are kept only
    // when every instance has them. Null meshes and missing submeshes are skipped with a platform warning.
    static std::shared_ptr<Mesh> Combine(const std::vector<CombineInstance>& instances, bool mergeSubMeshes = true,
                                         std::string name = "Combined Mesh");

    int VertexCount() const { return static_cast<int>(_vertices.size()); }
    const std::vector<Vec3>& Vertices() const { return _vertices; }
    const std::vector<Vec3>& Normals() const { return _normals; }
    const std::vector<Vec2>& Uv() const { return _uv; }
    const std::vector<Color>& Colors() const { return _colors; }
    void SetVertices(std::vector<Vec3> vertices);
    void SetNormals(std::vector<Vec3> normals);
    void SetUv(std::vector<Vec2> uv);
    void SetColors(std::vector<Color> colors);

    int SubMeshCount() const { return static_cast<int>(_subMeshes.size()); }
    // Grows with empty submeshes or drops the last ones.
    void SetSubMeshCount(int count);
    // Indices of one submesh (empty for a bad index).
    const std::vector<int>& Triangles(int subMesh) const;
    // Every submesh's indices, in submesh order.
    std::vector<int> Triangles() const;
    // Indices must lie below VertexCount() and come in threes; otherwise refused with a platform error.
    bool SetTriangles(std::vector<int> indices, int subMesh = 0);
    int IndexCount() const;

    // Area-weighted face normals summed per vertex.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& GetBounds() const { return _bounds; }
    void SetBounds(const Bounds& bounds) { _bounds = bounds; }

    // Blend shapes: per-vertex position offsets at full weight (100).
    int BlendShapeCount() const { return static_cast<int>(_blendShapes.size()); }
    const std::string& BlendShapeName(int index) const;
    int BlendShapeIndex(std::string_view name) const;
    // The offsets of one shape (empty for a bad index).
    const std::vector<Vec3>& BlendShapeDeltas(int index) const;
    void AddBlendShape(std::string name, std::vector<Vec3> deltaVertices);
    // Positions with the weights (0..100 per shape) applied.
    std::vector<Vec3> BlendedVertices(const std::vector<float>& weights) const;

    void Clear();

private:
    struct BlendShape {
        std::string name;
        std::vector<Vec3> deltas;
    };

    std::vector<Vec3> _vertices;
    std::vector<Vec3> _normals;
    std::vector<Vec2> _uv;
    std::vector<Color> _colors;
    std::vector<std::vector<int>> _subMeshes{1};
    std::vector<BlendShape> _blendShapes;
    Bounds _bounds;
};

}  // namespace tako
