/*
 * Gives a test a uniquely named directory under the system's temporary path for as long as the
 * object lives.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace tako::testing {

// A fresh directory, removed with everything in it at the end.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "tako-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        // mkdtemp replaces the six X characters in place, so the path is taken only afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~TempDir() {
        std::error_code error;
        // With an error_code, file system failures do not throw out of the destructor.
        std::filesystem::remove_all(_path, error);
    }
    // A copy would remove the same directory a second time.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

}  // namespace tako::testing
