/*
 * Turns one JSON effector file into a finished effector object. The fields common to all kinds are
 * checked and gathered into locals first, then handed with the whole document to
 * CreateNodeEffector, which picks the class and reads the kind's own fields. Problems found on the
 * way are thrown, and a single handler at the end logs them and turns them into a null result, so
 * nothing half-read gets out.
 */
#include "world/NodeEffectorAsset.h"

#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/LayerMask.h"
#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "world/NodeEffectorFactory.h"

namespace tako {

namespace {

constexpr const char* kSuffix = ".effector.json";

// The position of a name in PlayerSelectionNames() is taken as the enum's value, so that list must
// stay in the enum's order. Blank entries are passed over and cannot be chosen from a file.
PlayerSelection SelectionNamed(const std::string& path, const std::string& name) {
    const std::vector<std::string> names = PlayerSelectionNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!names[i].empty() && names[i] == name) {
            return static_cast<PlayerSelection>(i);
        }
    }
    throw JsonError(path, "unknown character \"" + name + "\" in \"_playerException\"");
}

}  // namespace

std::unique_ptr<NodeEffectorSO> LoadNodeEffectorAsset(const std::string& path) {
    try {
        const std::filesystem::path file = Resources::ContentPath(path);
        if (!std::filesystem::is_regular_file(file)) {
            Log::Error("Node effector: no file \"" + path + "\"");
            return nullptr;
        }
        const nlohmann::json doc = Json::ReadFile(file);
        if (!doc.is_object()) {
            throw JsonError(path, "expected an object");
        }
        std::string name = std::filesystem::path(path).filename().string();
        // "Empty.effector.json" has 19 characters, 14 of them the suffix, which leaves "Empty".
        // The strict comparison keeps a file name that is nothing but the suffix whole.
        if (name.size() > std::string(kSuffix).size() && name.ends_with(kSuffix)) {
            name.resize(name.size() - std::string(kSuffix).size());
        }
        if (const auto it = doc.find("name"); it != doc.end()) {
            if (!it->is_string()) throw JsonError(path, "\"name\" must be a text");
            name = it->get<std::string>();
        }
        int priority = 0;
        if (const auto it = doc.find("_nodePriority"); it != doc.end()) {
            if (!it->is_number_integer()) throw JsonError(path, "\"_nodePriority\" must be an integer");
            priority = it->get<int>();
        }
        std::vector<PlayerSelection> exceptions;
        if (const auto it = doc.find("_playerException"); it != doc.end()) {
            if (!it->is_array()) throw JsonError(path, "\"_playerException\" must be a list of character names");
            for (const nlohmann::json& entry : *it) {
                if (!entry.is_string()) throw JsonError(path, "\"_playerException\" must be a list of character names");
                exceptions.push_back(SelectionNamed(path, entry.get<std::string>()));
            }
        }
        int mask = 0;
        if (const auto it = doc.find("_ignoreExecutionOnSelectLayers"); it != doc.end()) {
            // A number is taken as a ready-made mask, without checking that its bits belong to
            // named layers.
            if (it->is_number_integer()) {
                mask = it->get<int>();
            } else if (it->is_array()) {
                for (const nlohmann::json& entry : *it) {
                    if (!entry.is_string()) throw JsonError(path, "\"_ignoreExecutionOnSelectLayers\" lists layer names");
                    const int layer = LayerMask::NameToLayer(entry.get<std::string>());
                    if (layer < 0) throw JsonError(path, "unknown layer \"" + entry.get<std::string>() + "\"");
                    // Each name sets one bit, so layers 3 and 5 give 8 | 32 = 40, and a repeated
                    // name changes nothing.
                    mask |= 1 << layer;
                }
            } else {
                throw JsonError(path, "\"_ignoreExecutionOnSelectLayers\" is a mask or a list of layer names");
            }
        }
        // A missing kind gives the empty effector, while a kind that is not text makes value()
        // throw, which ends in the handler below.
        const std::string kind = doc.value("kind", std::string("EmptyNodeEffector"));
        if (auto effector = CreateNodeEffector(kind, name, priority, std::move(exceptions), mask, path, doc)) {
            return effector;
        }
        throw JsonError(path, "effector kind \"" + kind + "\" is not built");
    } catch (const std::exception& e) {
        Log::Error(std::string("Node effector: ") + e.what());
        return nullptr;
    }
}

}  // namespace tako
