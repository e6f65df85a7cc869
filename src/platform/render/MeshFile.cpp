/*
 * Converts between the flat-list JSON form of a mesh and Mesh objects. Load resolves a content
 * path, reads the document and hands it to FromJson, which checks each part before storing it and
 * throws on the first fault; Load turns such throws into one logged error and null. The vertex
 * count taken from "positions" is the measure for colours, indices and blend shape deltas, so
 * positions come first. ToJson writes the same layout back with rounded numbers.
 */
#include "platform/render/MeshFile.h"

#include <cmath>
#include <exception>
#include <filesystem>

#include "platform/io/Log.h"
#include "platform/io/Resources.h"

namespace tako {

namespace {

// Reads one flat number list. An absent optional key gives an empty vector, just as an empty list
// does, so callers test only for emptiness.
std::vector<float> Numbers(const nlohmann::json& doc, const char* key, const std::string& source, bool required) {
    const auto it = doc.find(key);
    if (it == doc.end()) {
        if (required) throw JsonError(source, std::string("\"") + key + "\" is missing");
        return {};
    }
    if (!it->is_array()) throw JsonError(source, std::string("\"") + key + "\" must be a list of numbers");
    std::vector<float> out;
    out.reserve(it->size());
    for (const auto& value : *it) {
        if (!value.is_number()) throw JsonError(source, std::string("\"") + key + "\" must be a list of numbers");
        const float f = value.get<float>();
        // Checked after narrowing to float: 1e39 is a valid JSON number but lies beyond float's
        // range of about 3.4e38.
        if (!std::isfinite(f)) throw JsonError(source, std::string("\"") + key + "\" holds a number out of range");
        out.push_back(f);
    }
    return out;
}

// Groups a flat list into vectors, so numbers 3, 4 and 5 become element 1. The exact size check
// keeps the loop in bounds: 2 vertices need 6 numbers, and 5 or 7 are refused.
std::vector<Vec3> Triples(const std::vector<float>& numbers, std::size_t count, const std::string& what,
                          const std::string& source) {
    if (numbers.size() != count * 3) {
        throw JsonError(source, what + " must hold three numbers per vertex (" + std::to_string(count) + " vertices)");
    }
    std::vector<Vec3> out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = {numbers[3 * i], numbers[3 * i + 1], numbers[3 * i + 2]};
    return out;
}

// Rounds to the nearest 1/steps: 0.12346 with 10000 steps becomes 1234.6, then 1235, then 0.1235.
float Rounded(float value, float steps) { return std::round(value * steps) / steps; }

}  // namespace

std::unique_ptr<Mesh> MeshFile::FromJson(const nlohmann::json& doc, const std::string& source, std::string name) {
    if (!doc.is_object()) throw JsonError(source, "expected an object");
    // Unknown top-level keys are errors, so a misspelt optional key such as "colours" fails loudly
    // instead of quietly losing its data.
    for (const auto& [key, value] : doc.items()) {
        if (key != "name" && key != "positions" && key != "colors" && key != "submeshes" && key != "blendShapes") {
            throw JsonError(source, "unknown key \"" + key + "\"");
        }
    }
    // A name in the document wins over the one passed in, which Load derives from the file name.
    if (const auto it = doc.find("name"); it != doc.end()) {
        if (!it->is_string()) throw JsonError(source, "\"name\" must be a text");
        name = it->get<std::string>();
    }
    const std::vector<float> positions = Numbers(doc, "positions", source, true);
    if (positions.size() % 3 != 0) throw JsonError(source, "\"positions\" must hold three numbers per vertex");
    const std::size_t count = positions.size() / 3;
    // The source string doubles as the asset's path, besides naming the document in error
    // messages.
    auto mesh = std::make_unique<Mesh>(std::move(name), source);
    // Vertices go in before any triangles, because SetTriangles refuses indices that are not below
    // VertexCount().
    mesh->SetVertices(Triples(positions, count, "\"positions\"", source));

    const std::vector<float> colors = Numbers(doc, "colors", source, false);
    if (!colors.empty()) {
        if (colors.size() != count * 4) throw JsonError(source, "\"colors\" must hold four numbers per vertex");
        std::vector<Color> c(count);
        for (std::size_t i = 0; i < count; ++i) c[i] = {colors[4 * i], colors[4 * i + 1], colors[4 * i + 2], colors[4 * i + 3]};
        mesh->SetColors(std::move(c));
    }

    const auto subs = doc.find("submeshes");
    // The end test must stay first, since the later tests dereference the iterator. Unlike colours
    // and blend shapes, this key is required and needs at least one list.
    if (subs == doc.end() || !subs->is_array() || subs->empty()) {
        throw JsonError(source, "\"submeshes\" must be a list of index lists");
    }
    // Makes room for every submesh up front, so each index passed to SetTriangles below already
    // exists.
    mesh->SetSubMeshCount(static_cast<int>(subs->size()));
    for (std::size_t s = 0; s < subs->size(); ++s) {
        const auto& list = (*subs)[s];
        // An empty inner list passes, as 0 is a multiple of three, and gives a submesh without
        // triangles; this keeps later submeshes at their positions.
        if (!list.is_array() || list.size() % 3 != 0) {
            throw JsonError(source, "submesh " + std::to_string(s) + " must list indices in threes");
        }
        std::vector<int> indices;
        indices.reserve(list.size());
        for (const auto& value : list) {
            // The range is tested as long long before the narrowing to int, so a huge value cannot
            // wrap into a valid index. With 4 vertices, 3 passes and 4 is refused; 2.0 is refused
            // too, because it parses as a floating-point number.
            if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() >= static_cast<long long>(count)) {
                throw JsonError(source, "submesh " + std::to_string(s) + " names a vertex that does not exist");
            }
            indices.push_back(value.get<int>());
        }
        mesh->SetTriangles(std::move(indices), static_cast<int>(s));
    }

    if (const auto shapes = doc.find("blendShapes"); shapes != doc.end()) {
        if (!shapes->is_array()) throw JsonError(source, "\"blendShapes\" must be a list");
        for (const auto& shape : *shapes) {
            if (!shape.is_object() || !shape.contains("name") || !shape["name"].is_string()) {
                throw JsonError(source, "a blend shape needs a \"name\"");
            }
            const std::string shapeName = shape["name"].get<std::string>();
            // Shapes are looked up by name, so a second one with the same name is refused before
            // it is added.
            if (mesh->BlendShapeIndex(shapeName) >= 0) throw JsonError(source, "blend shape \"" + shapeName + "\" is listed twice");
            mesh->AddBlendShape(shapeName, Triples(Numbers(shape, "deltas", source, true), count,
                                                   "blend shape \"" + shapeName + "\"", source));
        }
    }
    // Normals are not part of the format: they are rebuilt here, which needs both positions and
    // triangles in place.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

std::unique_ptr<Mesh> MeshFile::Load(const std::string& path) {
    try {
        const std::filesystem::path file = Resources::ContentPath(path);
        if (!std::filesystem::is_regular_file(file)) {
            Log::PlatformError("Mesh: no file \"" + path + "\"");
            return nullptr;
        }
        // Takes what follows the last slash, or the whole path without one, then drops the 10
        // characters of ".mesh.json": "props/Rock.mesh.json" gives "Rock".
        std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
        if (name.ends_with(".mesh.json")) name.resize(name.size() - 10);
        return FromJson(Json::ReadFile(file), path, std::move(name));
    } catch (const std::exception& e) {
        Log::PlatformError(std::string("Mesh: ") + e.what());
        return nullptr;
    }
}

// The ordered JSON type keeps keys in insertion order, so the order of the assignments here is the
// order in the written file.
nlohmann::ordered_json MeshFile::ToJson(const Mesh& mesh) {
    nlohmann::ordered_json doc;
    doc["name"] = mesh.Name();
    auto triples = [](const std::vector<Vec3>& values) {
        // Starts as an explicit array because a default JSON value is null; a mesh without
        // vertices thus writes [], which Numbers accepts as a list.
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const Vec3& v : values) {
            list.push_back(Rounded(v.x, 10000.0f));
            list.push_back(Rounded(v.y, 10000.0f));
            list.push_back(Rounded(v.z, 10000.0f));
        }
        return list;
    };
    doc["positions"] = triples(mesh.Vertices());
    if (!mesh.Colors().empty()) {
        nlohmann::ordered_json colors = nlohmann::ordered_json::array();
        for (const Color& c : mesh.Colors()) {
            for (float channel : {c.r, c.g, c.b, c.a}) colors.push_back(Rounded(channel, 1000.0f));
        }
        doc["colors"] = std::move(colors);
    }
    nlohmann::ordered_json subs = nlohmann::ordered_json::array();
    for (int s = 0; s < mesh.SubMeshCount(); ++s) subs.push_back(mesh.Triangles(s));
    doc["submeshes"] = std::move(subs);
    if (mesh.BlendShapeCount() > 0) {
        nlohmann::ordered_json shapes = nlohmann::ordered_json::array();
        for (int s = 0; s < mesh.BlendShapeCount(); ++s) {
            // Each inner pair begins with a string, so the library builds an object with "name"
            // and "deltas" rather than a nested array.
            shapes.push_back({{"name", mesh.BlendShapeName(s)}, {"deltas", triples(mesh.BlendShapeDeltas(s))}});
        }
        doc["blendShapes"] = std::move(shapes);
    }
    return doc;
}

}  // namespace tako
