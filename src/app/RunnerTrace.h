#pragma once

#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <variant>

namespace tako {

// The headless runner's trace: one JSON object per line, each with "frame", "time" and "type".
// A trace without a file is silent, so the runner can always call it.
class RunnerTrace {
public:
    using Value = std::variant<std::string, double, long long, bool>;
    using Fields = std::initializer_list<std::pair<const char*, Value>>;

    RunnerTrace() = default;
    // Opens the file, emptied or (with `append`) to go on after what it holds; when it cannot be opened the trace
    // stays silent and Error() says why.
    explicit RunnerTrace(const std::string& path, bool append = false);

    bool IsOpen() const { return _out != nullptr; }
    const std::string& Error() const { return _error; }
    void Write(int frame, double time, const char* type, Fields fields);
    // Writes an already serialised JSON value under "data" (used for dumps).
    void WriteRaw(int frame, double time, const char* type, const std::string& jsonData);

private:
    std::unique_ptr<std::ofstream> _out;
    std::string _error;
};

}  // namespace tako
