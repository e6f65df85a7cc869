/*
 * Holds mesh geometry as parallel vertex arrays plus one index list per submesh, and derives
 * normals, bounds, blended positions and combined meshes from them. Setting vertices refreshes the
 * bounds, while normals change only when set or recalculated. Triangles are checked against the
 * current vertex count, so vertices must be set before them; the same goes for blend shapes. Named
 * primitives are built on demand and shared through a table.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/io/Log.h"
#include "platform/render/MeshPrimitives.h"

namespace tako {

namespace {
const std::vector<int>& EmptyIndices() {
    static const std::vector<int> empty;
    return empty;
}

// Determinant of the upper-left 3x3 part. Its sign tells whether the matrix mirrors: a scale of
// (-1, 1, 1) gives -1.
float Determinant3(const Mat4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}
}  // namespace

// Returns null for a name the builder does not know; such misses are not stored, so each one asks
// the builder again.
const Mesh* Mesh::Primitive(std::string_view name) {
    // Kept for the whole run: built once, on first use, and shared by every renderer.
    static auto* table = new std::map<std::string, std::unique_ptr<Mesh>, std::less<>>();
    if (const auto it = table->find(name); it != table->end()) {
        return it->second.get();
    }
    std::unique_ptr<Mesh> mesh = MeshPrimitives::Build(name);
    if (!mesh) {
        return nullptr;
    }
    // Taken before the move. The table owns the mesh through a pointer, so its address stays the
    // same as more entries are added.
    const Mesh* result = mesh.get();
    table->emplace(std::string(name), std::move(mesh));
    return result;
}

const std::vector<std::string>& Mesh::PrimitiveNames() { return MeshPrimitives::Names(); }

void Mesh::SetVertices(std::vector<Vec3> vertices) {
    _vertices = std::move(vertices);
    RecalculateBounds();
}
void Mesh::SetNormals(std::vector<Vec3> normals) { _normals = std::move(normals); }
void Mesh::SetUv(std::vector<Vec2> uv) { _uv = std::move(uv); }
void Mesh::SetColors(std::vector<Color> colors) { _colors = std::move(colors); }

// Shrinking drops the last submeshes with their indices, growing adds empty ones, and a negative
// count acts as 0.
void Mesh::SetSubMeshCount(int count) { _subMeshes.resize(static_cast<std::size_t>(std::max(count, 0))); }

const std::vector<int>& Mesh::Triangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= SubMeshCount()) {
        return EmptyIndices();
    }
    return _subMeshes[static_cast<std::size_t>(subMesh)];
}

std::vector<int> Mesh::Triangles() const {
    std::vector<int> all;
    all.reserve(static_cast<std::size_t>(IndexCount()));
    for (const auto& s : _subMeshes) {
        all.insert(all.end(), s.begin(), s.end());
    }
    return all;
}

// All checks run before anything changes, so a rejected call leaves the mesh as it was.
bool Mesh::SetTriangles(std::vector<int> indices, int subMesh) {
    if (subMesh < 0) {
        Log::PlatformError("Mesh: \"" + Name() + "\": negative submesh index");
        return false;
    }
    if (indices.size() % 3 != 0) {
        Log::PlatformError("Mesh: \"" + Name() + "\": index count is not a multiple of 3");
        return false;
    }
    for (int i : indices) {
        if (i < 0 || i >= VertexCount()) {
            Log::PlatformError("Mesh: \"" + Name() + "\": index " + std::to_string(i) + " is out of range");
            return false;
        }
    }
    // Skipped submeshes are created empty: setting submesh 3 on a mesh with one also adds 1 and 2.
    if (subMesh >= SubMeshCount()) {
        SetSubMeshCount(subMesh + 1);
    }
    _subMeshes[static_cast<std::size_t>(subMesh)] = std::move(indices);
    return true;
}

int Mesh::IndexCount() const {
    std::size_t n = 0;
    for (const auto& s : _subMeshes) n += s.size();
    return static_cast<int>(n);
}

void Mesh::RecalculateNormals() {
    std::vector<Vec3> normals(_vertices.size());
    for (const auto& s : _subMeshes) {
        for (std::size_t t = 0; t + 2 < s.size(); t += 3) {
            const auto a = static_cast<std::size_t>(s[t]);
            const auto b = static_cast<std::size_t>(s[t + 1]);
            const auto c = static_cast<std::size_t>(s[t + 2]);
            // Left unnormalized on purpose: the cross product's length is twice the triangle's
            // area, so larger faces weigh more in a shared vertex. Legs of 2 and 3 at a right
            // angle give length 6.
            const Vec3 face = Cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
            normals[a] += face;
            normals[b] += face;
            normals[c] += face;
        }
    }
    for (Vec3& n : normals) n = n.Normalized();
    _normals = std::move(normals);
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    // Starting at the first vertex keeps the box tight: x values 5 and 7 give 5 to 7, without
    // pulling in the origin.
    Bounds b = Bounds::FromMinMax(_vertices.front(), _vertices.front());
    for (const Vec3& v : _vertices) b.Encapsulate(v);
    _bounds = b;
}

const std::string& Mesh::BlendShapeName(int index) const {
    static const std::string none;
    if (index < 0 || index >= BlendShapeCount()) return none;
    return _blendShapes[static_cast<std::size_t>(index)].name;
}

const std::vector<Vec3>& Mesh::BlendShapeDeltas(int index) const {
    static const std::vector<Vec3> none;
    if (index < 0 || index >= BlendShapeCount()) return none;
    return _blendShapes[static_cast<std::size_t>(index)].deltas;
}

// With duplicate names the first shape wins; -1 means no match.
int Mesh::BlendShapeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _blendShapes.size(); ++i) {
        if (_blendShapes[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void Mesh::AddBlendShape(std::string name, std::vector<Vec3> deltaVertices) {
    // One delta per vertex is what lets BlendedVertices index the deltas by vertex number.
    if (deltaVertices.size() != _vertices.size()) {
        Log::PlatformError("Mesh: \"" + Name() + "\": blend shape \"" + name + "\" needs one offset per vertex");
        return;
    }
    _blendShapes.push_back({std::move(name), std::move(deltaVertices)});
}

// Weights are percentages and add up over the shapes: a delta of (0, 2, 0) at weight 50 moves the
// vertex up by 1. They are not clamped, so 150 overshoots. Surplus weights are ignored, and shapes
// without a weight count as 0.
std::vector<Vec3> Mesh::BlendedVertices(const std::vector<float>& weights) const {
    std::vector<Vec3> out = _vertices;
    const std::size_t shapes = std::min(weights.size(), _blendShapes.size());
    for (std::size_t s = 0; s < shapes; ++s) {
        const float w = weights[s] / 100.0f;
        if (w == 0.0f) continue;
        for (std::size_t i = 0; i < out.size(); ++i) out[i] += _blendShapes[s].deltas[i] * w;
    }
    return out;
}

void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uv.clear();
    _colors.clear();
    // One empty submesh remains, so submesh 0 is still a valid index.
    _subMeshes.assign(1, {});
    _blendShapes.clear();
    _bounds = Bounds();
}

// Works in two passes: the first picks the usable instances and finds which attributes they all
// have, the second appends their geometry. Blend shapes are not carried over.
std::shared_ptr<Mesh> Mesh::Combine(const std::vector<CombineInstance>& instances, bool mergeSubMeshes,
                                    std::string name) {
    auto out = std::make_shared<Mesh>(std::move(name));
    std::vector<const CombineInstance*> used;
    bool allNormals = true, allUv = true, allColors = true;
    for (const CombineInstance& ci : instances) {
        if (ci.mesh == nullptr) {
            Log::PlatformWarning("Mesh::Combine: skipped an instance without a mesh");
            continue;
        }
        if (ci.subMeshIndex < 0 || ci.subMeshIndex >= ci.mesh->SubMeshCount()) {
            Log::PlatformWarning("Mesh::Combine: \"" + ci.mesh->Name() + "\" has no submesh " +
                                 std::to_string(ci.subMeshIndex));
            continue;
        }
        used.push_back(&ci);
        const auto n = ci.mesh->_vertices.size();
        // An attribute is kept only if every used mesh has it for each vertex; one mesh without
        // normals drops them from the whole result, since the arrays must stay parallel.
        allNormals = allNormals && ci.mesh->_normals.size() == n;
        allUv = allUv && ci.mesh->_uv.size() == n;
        allColors = allColors && ci.mesh->_colors.size() == n;
    }
    std::vector<Vec3> vertices, normals;
    std::vector<Vec2> uv;
    std::vector<Color> colors;
    std::vector<std::vector<int>> subMeshes(mergeSubMeshes ? 1 : used.size());
    for (std::size_t k = 0; k < used.size(); ++k) {
        const CombineInstance& ci = *used[k];
        const Mesh& m = *ci.mesh;
        // Indices shift by the vertices already written: with 4 there, 0 1 2 becomes 4 5 6. The
        // whole vertex array is copied even though one submesh is used, so the source indices need
        // no other remapping.
        const int base = static_cast<int>(vertices.size());
        for (const Vec3& v : m._vertices) vertices.push_back(ci.transform.MultiplyPoint3x4(v));
        if (allNormals) {
            // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2,
            // 1, 1), (1, 1, 0) becomes (0.5, 1, 0) before normalizing.
            const Mat4 normalMatrix = Transpose(Inverse(ci.transform));
            for (const Vec3& n : m._normals) normals.push_back(normalMatrix.MultiplyVector(n).Normalized());
        }
        if (allUv) uv.insert(uv.end(), m._uv.begin(), m._uv.end());
        if (allColors) colors.insert(colors.end(), m._colors.begin(), m._colors.end());
        // A mirroring matrix turns faces inside out; swap two corners to keep the front faces in front.
        const bool mirrored = Determinant3(ci.transform) < 0.0f;
        std::vector<int>& target = subMeshes[mergeSubMeshes ? 0 : k];
        const std::vector<int>& source = m.Triangles(ci.subMeshIndex);
        for (std::size_t t = 0; t + 2 < source.size(); t += 3) {
            target.push_back(base + source[t]);
            // Mirrored, 0 1 2 is written as 0 2 1.
            target.push_back(base + source[mirrored ? t + 2 : t + 1]);
            target.push_back(base + source[mirrored ? t + 1 : t + 2]);
        }
    }
    // Going through the setter also computes the bounds.
    out->SetVertices(std::move(vertices));
    out->_normals = std::move(normals);
    out->_uv = std::move(uv);
    out->_colors = std::move(colors);
    // Without merging, an empty set of usable instances gives no submeshes; this keeps at least
    // one.
    if (subMeshes.empty()) subMeshes.emplace_back();
    out->_subMeshes = std::move(subMeshes);
    return out;
}

}  // namespace tako
