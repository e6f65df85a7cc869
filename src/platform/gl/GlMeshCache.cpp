/*
 * Keeps one vertex array and buffer per mesh id and rebuilds them when the mesh no longer matches
 * what was uploaded. Get compares a sampled hash and the blend weights with those stored in the
 * entry, calls Upload on a difference and stamps the frame; Evict later frees entries by that
 * stamp. Drawing uses no index buffer: triangles are written out in full, and each submesh becomes
 * a range of vertices. Everything that uploads or frees needs the GL context to be current, the
 * destructor included.
 */
#include "platform/gl/GlMeshCache.h"

#include <epoxy/gl.h>

#include <cstring>

#include "platform/render/Mesh.h"

namespace tako {

namespace {

// Triangles unshared, each vertex with its triangle's other two corners (the face normal is found per vertex,
// so that the fragments need no derivatives): position 3, next corner 3, the one after 3, colour 4, uv 2.
constexpr int FloatsPerVertex = 15;

// The running hash is shifted into each step, so the order of the values counts, not just which
// values occur.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// Takes the bit pattern, not the number, so even tiny changes count; memcpy is the well-defined
// way to read it.
std::uint64_t Bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Counts and up to 64 evenly spread positions and indices: enough to notice a mesh rebuilt in place.
std::uint64_t Signature(const Mesh& mesh, const std::vector<Vec3>& positions) {
    std::uint64_t h = Mix(static_cast<std::uint64_t>(positions.size()), static_cast<std::uint64_t>(mesh.IndexCount()));
    h = Mix(h, static_cast<std::uint64_t>(mesh.SubMeshCount()));
    const std::size_t n = positions.size();
    // The step is rounded down: 1000 positions give a step of 15 and 67 samples, while below 128
    // each position is read.
    const std::size_t step = n > 64 ? n / 64 : 1;
    for (std::size_t i = 0; i < n; i += step) {
        h = Mix(h, Bits(positions[i].x));
        h = Mix(h, Bits(positions[i].y));
        h = Mix(h, Bits(positions[i].z));
    }
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const std::vector<int>& t = mesh.Triangles(s);
        const std::size_t tstep = t.size() > 64 ? t.size() / 64 : 1;
        for (std::size_t i = 0; i < t.size(); i += tstep) h = Mix(h, static_cast<std::uint64_t>(t[i]));
    }
    return h;
}

}  // namespace

GlMeshCache::~GlMeshCache() { Clear(); }

void GlMeshCache::Free(Entry& entry) {
    if (entry.vao != 0) glDeleteVertexArrays(1, &entry.vao);
    if (entry.vbo != 0) glDeleteBuffers(1, &entry.vbo);
    // Zero marks the entry as not uploaded, which Get and Upload test for.
    entry.vao = entry.vbo = 0;
}

void GlMeshCache::Clear() {
    for (auto& [id, entry] : _entries) Free(entry);
    _entries.clear();
}

void GlMeshCache::Evict(int frame, int maxAge) {
    for (auto it = _entries.begin(); it != _entries.end();) {
        // An entry exactly maxAge old stays: at frame 100 with maxAge 60, last use at 40 is kept
        // and at 39 is freed.
        if (frame - it->second.lastUsedFrame > maxAge) {
            Free(it->second);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

// The pointer leads into the map and survives later insertions, but not the Evict or Clear that
// removes the entry.
const GlMeshCache::Entry* GlMeshCache::Get(const Mesh& mesh, int frame, const std::vector<float>* blendWeights) {
    const std::vector<Vec3>& base = mesh.Vertices();
    if (base.empty() || mesh.IndexCount() == 0) return nullptr;
    const bool blended = blendWeights != nullptr && mesh.BlendShapeCount() > 0;
    Entry& entry = _entries[mesh.Id()];
    entry.lastUsedFrame = frame;
    const std::uint64_t signature = Signature(mesh, base);
    // The signature covers the unblended positions, so weights are compared separately. Switching
    // between blended and plain also counts as a change.
    const bool sameShape = blended ? entry.blended && entry.weights == *blendWeights : !entry.blended;
    if (entry.vao == 0 || signature != entry.signature || !sameShape) {
        if (blended) {
            Upload(entry, mesh, mesh.BlendedVertices(*blendWeights));
            entry.weights = *blendWeights;
        } else {
            Upload(entry, mesh, base);
            entry.weights.clear();
        }
        entry.blended = blended;
        entry.signature = signature;
    }
    return &entry;
}

void GlMeshCache::Upload(Entry& entry, const Mesh& mesh, const std::vector<Vec3>& positions) {
    const std::size_t n = positions.size();
    const auto& colors = mesh.Colors();
    const auto& uv = mesh.Uv();
    std::vector<float> data;
    data.reserve(static_cast<std::size_t>(mesh.IndexCount()) * FloatsPerVertex);
    entry.subMeshes.clear();
    int drawn = 0;
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const std::vector<int>& t = mesh.Triangles(s);
        const int first = drawn;
        // The k + 2 bound drops one or two leftover indices at the end of a list.
        for (std::size_t k = 0; k + 2 < t.size(); k += 3) {
            const int corner[3] = {t[k], t[k + 1], t[k + 2]};
            bool valid = true;
            for (int c : corner) valid = valid && c >= 0 && static_cast<std::size_t>(c) < n;
            // Skipped triangles take no room, so ranges count vertices written, not indices. If
            // one of two triangles in the first submesh is invalid, its range is (0, 3) and the
            // next starts at 3.
            if (!valid) continue;
            for (int j = 0; j < 3; ++j) {
                const std::size_t i = static_cast<std::size_t>(corner[j]);
                // The corners follow cyclically: for j = 1 they are corners 2 and 0. This keeps
                // the winding, so all three vertices yield the same face normal.
                const Vec3 b = positions[static_cast<std::size_t>(corner[(j + 1) % 3])];
                const Vec3 c = positions[static_cast<std::size_t>(corner[(j + 2) % 3])];
                // Colour and uv lists may be shorter than the positions; the gaps become white and
                // (0, 0).
                const Color col = i < colors.size() ? colors[i] : Color::White();
                const Vec2 tex = i < uv.size() ? uv[i] : Vec2{0.0f, 0.0f};
                const float v[FloatsPerVertex] = {positions[i].x, positions[i].y, positions[i].z, b.x, b.y, b.z, c.x, c.y,
                                                  c.z, col.r, col.g, col.b, col.a, tex.x, tex.y};
                data.insert(data.end(), v, v + FloatsPerVertex);
                ++drawn;
            }
        }
        entry.subMeshes.emplace_back(first, drawn - first);
    }
    if (entry.vao == 0) {
        glGenVertexArrays(1, &entry.vao);
        glGenBuffers(1, &entry.vbo);
    }
    // The vertex array records the buffer bound at each glVertexAttribPointer call, so both must
    // be bound before the attributes are set.
    glBindVertexArray(entry.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    const GLsizei stride = FloatsPerVertex * sizeof(float);
    const auto attribute = [stride](GLuint location, GLint size, int offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<std::size_t>(offset) * sizeof(float)));
    };
    // The arguments are location, component count and offset in floats; offsets follow the order
    // of v above, and locations must agree with the vertex shader.
    attribute(0, 3, 0);   // position
    attribute(1, 3, 3);   // the triangle's next corner
    attribute(4, 3, 6);   // and the one after
    attribute(2, 4, 9);   // colour
    attribute(3, 2, 13);  // uv
    glBindVertexArray(0);
    entry.vertexCount = drawn;
}

}  // namespace tako
