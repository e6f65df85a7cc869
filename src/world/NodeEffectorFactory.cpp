/*
 * Maps a kind name to its effector class through a chain of comparisons and fills in the fields
 * that belong to that class alone. A branch constructs the object from the common values, then
 * copies its own keys from the JSON object over the defaults of the new object. A value of the
 * wrong type throws, and the unique_ptr frees the partly filled effector on the way out. An
 * unmatched kind falls through to null, which leaves the report to the caller.
 */
#include "world/NodeEffectorFactory.h"

#include <nlohmann/json.hpp>

#include "level/TriggerEvent.h"
#include "platform/core/Assets.h"
#include "platform/io/Json.h"
#include "world/EmptyNodeEffector.h"
#include "world/EndButtonNodeEffector.h"
#include "world/EndLevelNodeEffector.h"
#include "world/EventTriggerNodeEffector.h"
#include "world/HermitClimbNodeEffector.h"
#include "world/SlipNodeEffector.h"
#include "world/StickNodeEffector.h"
#include "world/TutorialEndButtonNodeEffector.h"

namespace tako {

namespace {

// A missing key leaves value as it was, so the effector's own default stands. A key that is
// present but null is not missing: it fails the type test and throws.
template <class T>
void Read(const nlohmann::json& doc, const std::string& path, const char* key, T& value) {
    const auto it = doc.find(key);
    if (it == doc.end()) return;
    // bool has to be tested first, because is_integral holds for it too and would demand an
    // integer for a flag.
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) throw JsonError(path, std::string("\"") + key + "\" must be true or false");
    } else if constexpr (std::is_integral_v<T>) {
        if (!it->is_number_integer()) throw JsonError(path, std::string("\"") + key + "\" must be an integer");
    } else {
        // is_number also accepts whole numbers, so 5 serves as well as 5.0 for a fractional field.
        if (!it->is_number()) throw JsonError(path, std::string("\"") + key + "\" must be a number");
    }
    value = it->get<T>();
}

}  // namespace

std::unique_ptr<NodeEffectorSO> CreateNodeEffector(const std::string& kind, std::string name, int nodePriority,
                                                   std::vector<PlayerSelection> playerException,
                                                   int ignoreExecutionOnSelectLayers, std::string path,
                                                   const nlohmann::json& doc) {
    // make moves path into the effector, so the error messages that follow need this copy.
    const std::string file = path;
    // Moves name, exceptions and path out of the parameters, so it can run only once per call;
    // each branch that uses it leaves the function.
    auto make = [&]<class T>() {
        return std::make_unique<T>(std::move(name), nodePriority, std::move(playerException),
                                   ignoreExecutionOnSelectLayers, std::move(path));
    };
    if (kind == "EmptyNodeEffector") return make.operator()<EmptyNodeEffector>();
    if (kind == "EndButtonNodeEffector") {
        auto effector = make.operator()<EndButtonNodeEffector>();
        Read(doc, file, "_cameraZoom", effector->_cameraZoom);
        Read(doc, file, "_cameraZoomDuration", effector->_cameraZoomDuration);
        Read(doc, file, "_cameraReset", effector->_cameraReset);
        Read(doc, file, "_isEndLevel", effector->_isEndLevel);
        return effector;
    }
    if (kind == "TutorialEndButtonNodeEffector") {
        auto effector = make.operator()<TutorialEndButtonNodeEffector>();
        Read(doc, file, "_cameraZoom", effector->_cameraZoom);
        Read(doc, file, "_cameraZoomDuration", effector->_cameraZoomDuration);
        Read(doc, file, "_cameraReset", effector->_cameraReset);
        return effector;
    }
    if (kind == "EndLevelNodeEffector") {
        auto effector = make.operator()<EndLevelNodeEffector>();
        Read(doc, file, "_cameraZoom", effector->_cameraZoom);
        return effector;
    }
    if (kind == "EventTriggerNodeEffector") {
        auto effector = make.operator()<EventTriggerNodeEffector>();
        // Unlike the fields that go through Read, a null here counts as no trigger. A path that is
        // given must load, or the whole effector is refused.
        if (const auto it = doc.find("_trigger"); it != doc.end() && !it->is_null()) {
            if (!it->is_string()) throw JsonError(file, "\"_trigger\" must be an asset path");
            effector->_trigger = Assets::Load<TriggerEvent>(it->get<std::string>());
            if (!effector->_trigger) throw JsonError(file, "no trigger asset \"" + it->get<std::string>() + "\"");
        }
        return effector;
    }
    if (kind == "HermitClimbNodeEffector") return make.operator()<HermitClimbNodeEffector>();
    if (kind == "SlipNodeEffector") {
        auto effector = make.operator()<SlipNodeEffector>();
        Read(doc, file, "_dropMask", effector->_dropMask);
        return effector;
    }
    if (kind == "StickNodeEffector") return make.operator()<StickNodeEffector>();
    return nullptr;
}

}  // namespace tako
