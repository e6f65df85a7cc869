#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/io/Log.h"

namespace tako {

class SceneObject;

// What an `expect` line checks. Built-in facts: log, nolog, scene, active, position. Game modules add their own
// (the selected character, the node under a character, ...) with Register before the run starts.
struct FactContext {
    const std::vector<LogEntry>& log;  // every entry since the run started
};

struct FactResult {
    bool ok = false;
    std::string message;  // what was found, for the trace and the console

    static FactResult Pass(std::string message = {}) { return {true, std::move(message)}; }
    static FactResult Fail(std::string message) { return {false, std::move(message)}; }
};

class RunnerFacts {
public:
    using Check = std::function<FactResult(const std::vector<std::string>& args, const FactContext& context)>;

    // `usage` is shown when the arguments do not fit; a check may also throw std::invalid_argument for that.
    static void Register(std::string name, std::string usage, Check check);
    static const Check* Find(const std::string& name);
    static std::string Usage(const std::string& name);
    static std::vector<std::string> Names();
};

// An object by path, active or not: "A/B/C" starts at any object named A, "/A/B" at a root named A, and later
// segments are direct children (first complete match in hierarchy order). A plain name finds any object.
SceneObject* FindObjectAnyState(const std::string& path);

}  // namespace tako
