#pragma once

#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <variant>

namespace tako {

// The trace of a run, in a window or headless: one JSON object per line, each with "frame" (the frame counter),
// "time" (game seconds) and "type". A trace without a file is silent, so a run can always call it.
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
    // One line, stamped with the current frame and game time.
    void Write(const char* type, Fields fields);
    // Writes an already serialised JSON value under "data" (used for dumps).
    void WriteRaw(const char* type, const std::string& jsonData);

private:
    std::unique_ptr<std::ofstream> _out;
    std::string _error;
};

}  // namespace tako
