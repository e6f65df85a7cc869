/*
 * Formats a SceneProblem into one line of text, leaving out the location parts that are empty, and
 * makes that line the what() of SceneError.
 */
#include "platform/content/SceneError.h"

#include <utility>

namespace tako {

std::string SceneProblem::Text() const {
    std::string text = File.empty() ? std::string("(scene)") : File;
    std::string where;
    auto add = [&where](const std::string& part) {
        where += where.empty() ? " " : ", ";
        where += part;
    };
    if (!ObjectPath.empty()) add("object \"" + ObjectPath + "\"");
    if (!Component.empty()) add("component " + Component);
    if (!Field.empty()) add("field \"" + Field + "\"");
    text += where;
    if (!Pointer.empty()) text += " (at " + Pointer + ")";
    text += ": " + Message;
    return text;
}

// The base is initialised before _problem, so Text() reads the problem before it is moved away.
SceneError::SceneError(SceneProblem problem) : std::runtime_error(problem.Text()), _problem(std::move(problem)) {}

}  // namespace tako
