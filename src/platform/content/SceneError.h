#pragma once

#include <stdexcept>
#include <string>

namespace tako {

// What is wrong with a scene or prefab file, and where: the file, the object's path in the built tree, the
// component and field (when the fault is in one) and the JSON pointer of the offending value.
struct SceneProblem {
    std::string File;
    std::string ObjectPath;
    std::string Component;
    std::string Field;
    std::string Pointer;
    std::string Message;

    // One line: `scenes/A.json: object "Root/Child", component Mover, field "speed" (at /objects/0/...): ...`.
    std::string Text() const;
};

// Thrown inside the loader; the public entry points catch it and log its text once.
class SceneError : public std::runtime_error {
public:
    explicit SceneError(SceneProblem problem);
    const SceneProblem& Problem() const { return _problem; }

private:
    SceneProblem _problem;
};

}  // namespace tako
