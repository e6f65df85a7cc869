#pragma once

#include <stdexcept>
#include <string>

namespace tako::Ostrel::SceneManagement {

// A saved record that cannot be written in, or read from, one of the file formats.
class SaveFormatError : public std::runtime_error {
public:
    explicit SaveFormatError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tako::Ostrel::SceneManagement
