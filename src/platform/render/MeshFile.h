#pragma once

#include <memory>
#include <string>

#include "platform/io/Json.h"
#include "platform/render/Mesh.h"

namespace tako {

// Content meshes (".mesh.json"): flat number lists, three per position and delta, four per colour.
//   {"positions": [x, y, z, ...], "colors": [r, g, b, a, ...], "submeshes": [[0, 1, 2, ...], ...],
//    "blendShapes": [{"name": "Blink", "deltas": [dx, dy, dz, ...]}]}
// "colors" and "blendShapes" are optional; every list must match the vertex count.
class MeshFile {
public:
    // Null, with one platform error naming the file and the fault, for a missing or malformed file.
    static std::unique_ptr<Mesh> Load(const std::string& path);
    // Throws JsonError (source in messages) for a document that is not a valid mesh.
    static std::unique_ptr<Mesh> FromJson(const nlohmann::json& doc, const std::string& source, std::string name);
    // Positions and deltas rounded to 1/10000, colours to 1/1000, so generated files stay small and stable.
    static nlohmann::ordered_json ToJson(const Mesh& mesh);
};

}  // namespace tako
