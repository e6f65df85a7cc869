#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace tako {

// A failed file operation: what was done, on which path, and why.
class IoError : public std::runtime_error {
public:
    IoError(std::filesystem::path path, std::string cause)
        : std::runtime_error(path.string() + ": " + cause), _path(std::move(path)), _cause(std::move(cause)) {}

    const std::filesystem::path& Path() const { return _path; }
    const std::string& Cause() const { return _cause; }

private:
    std::filesystem::path _path;
    std::string _cause;
};

}  // namespace tako
