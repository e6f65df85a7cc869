#include "platform/gl/GlMeshCache.h"

#include <epoxy/gl.h>

#include <cstring>

#include "platform/render/Mesh.h"

namespace tako {

namespace {

constexpr int FloatsPerVertex = 12;  // position 3, normal 3, colour 4, uv 2

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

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
    if (entry.ibo != 0) glDeleteBuffers(1, &entry.ibo);
    entry.vao = entry.vbo = entry.ibo = 0;
}

void GlMeshCache::Clear() {
    for (auto& [id, entry] : _entries) Free(entry);
    _entries.clear();
}

void GlMeshCache::Evict(int frame, int maxAge) {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (frame - it->second.lastUsedFrame > maxAge) {
            Free(it->second);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

const GlMeshCache::Entry* GlMeshCache::Get(const Mesh& mesh, int frame, const std::vector<Vec3>* positions) {
    const std::vector<Vec3>& p = positions != nullptr ? *positions : mesh.Vertices();
    if (p.empty() || mesh.IndexCount() == 0) return nullptr;
    Entry& entry = _entries[mesh.Id()];
    entry.lastUsedFrame = frame;
    const std::uint64_t signature = Signature(mesh, p);
    if (entry.vao == 0 || signature != entry.signature || positions != nullptr) {
        Upload(entry, mesh, p);
        entry.signature = signature;
    }
    return &entry;
}

void GlMeshCache::Upload(Entry& entry, const Mesh& mesh, const std::vector<Vec3>& positions) {
    const std::size_t n = positions.size();
    const auto& normals = mesh.Normals();
    const auto& colors = mesh.Colors();
    const auto& uv = mesh.Uv();
    std::vector<float> data(n * FloatsPerVertex);
    for (std::size_t i = 0; i < n; ++i) {
        float* v = &data[i * FloatsPerVertex];
        v[0] = positions[i].x;
        v[1] = positions[i].y;
        v[2] = positions[i].z;
        const Vec3 nn = i < normals.size() ? normals[i] : Vec3{0.0f, 0.0f, 0.0f};
        v[3] = nn.x;
        v[4] = nn.y;
        v[5] = nn.z;
        const Color c = i < colors.size() ? colors[i] : Color::White();
        v[6] = c.r;
        v[7] = c.g;
        v[8] = c.b;
        v[9] = c.a;
        const Vec2 t = i < uv.size() ? uv[i] : Vec2{0.0f, 0.0f};
        v[10] = t.x;
        v[11] = t.y;
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(static_cast<std::size_t>(mesh.IndexCount()));
    entry.subMeshes.clear();
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const std::vector<int>& t = mesh.Triangles(s);
        entry.subMeshes.emplace_back(static_cast<int>(indices.size()), static_cast<int>(t.size()));
        for (int i : t) indices.push_back(static_cast<std::uint32_t>(i));
    }
    if (entry.vao == 0) {
        glGenVertexArrays(1, &entry.vao);
        glGenBuffers(1, &entry.vbo);
        glGenBuffers(1, &entry.ibo);
    }
    glBindVertexArray(entry.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = FloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(10 * sizeof(float)));
    glBindVertexArray(0);
    entry.vertexCount = static_cast<int>(n);
    entry.indexCount = static_cast<int>(indices.size());
}

}  // namespace tako
