#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/math/Vec3.h"

namespace tako {

class Mesh;

// GPU copies of meshes, made on first draw and kept while they are drawn. An entry is rebuilt when its mesh's
// vertex or index count or a sample of its positions changes, or its blend shape weights; entries not drawn for a
// while are freed.
class GlMeshCache {
public:
    struct Entry {
        unsigned vao = 0;
        unsigned vbo = 0;
        // Per submesh: first vertex and vertex count (three per triangle).
        std::vector<std::pair<int, int>> subMeshes;
        int vertexCount = 0;
        std::uint64_t signature = 0;
        int lastUsedFrame = 0;
        bool blended = false;        // uploaded with blend shapes applied
        std::vector<float> weights;  // the blend shape weights of that upload
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The entry of a mesh, uploaded or refreshed as needed; null for a mesh with nothing to draw. With blend
    // shape weights the positions are blended, and uploaded again only when the weights change.
    const Entry* Get(const Mesh& mesh, int frame, const std::vector<float>* blendWeights = nullptr);
    // Frees entries not used since `frame - maxAge`.
    void Evict(int frame, int maxAge);
    void Clear();
    std::size_t Size() const { return _entries.size(); }

private:
    static void Upload(Entry& entry, const Mesh& mesh, const std::vector<Vec3>& positions);
    static void Free(Entry& entry);

    std::unordered_map<int, Entry> _entries;
};

}  // namespace tako
