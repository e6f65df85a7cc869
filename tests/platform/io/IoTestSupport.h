/*
 * Gives io tests a private directory, clean global state and byte-level file access. The fixture
 * points the process-wide PlatformConfig into its own TempDir and makes Prefs forget what it
 * holds, then undoes this in its destructor. The static helpers use C stdio, so a test can plant
 * or inspect exact bytes without going through the code it checks.
 */
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <stdlib.h>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/io/Files.h"
#include "support/TempDir.h"
#include "platform/io/PlatformConfig.h"
#include "platform/io/Prefs.h"
#include "platform/io/Resources.h"

namespace tako::testing {

// Sets an environment variable for one scope and restores the old value.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : _name(name) {
        // Copied before Apply, because setenv may overwrite or free what getenv returned. An unset
        // variable stays nullopt and is later unset again, not restored as an empty value.
        if (const char* old = std::getenv(name)) _old = old;
        Apply(value);
    }
    ~ScopedEnv() { Apply(_old); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value)
            ::setenv(_name, value->c_str(), 1);
        else
            ::unsetenv(_name);
    }
    // Not copied: the string must outlive this object, since the destructor uses it again.
    const char* _name;
    std::optional<std::string> _old;
};

// Every io test runs against its own persistent directory and starts with no preferences loaded.
class IoTest : public ::testing::Test {
protected:
    IoTest() {
        PlatformConfig config;
        config.PersistentDir = (_temp / "data").string();
        PlatformConfig::Set(config);
        Prefs::Reload();
    }
    ~IoTest() override {
        // Reload drops unsaved values first, so clearing the config finds nothing pending to
        // write. _temp is destroyed after this body, so the directory still exists here.
        Prefs::Reload();
        Resources::Reset();
        PlatformConfig::Set({});
    }

    std::filesystem::path Data() const { return _temp / "data"; }
    const TempDir& Temp() const { return _temp; }

    static void WriteRaw(const std::filesystem::path& path, const std::string& bytes) {
        std::filesystem::create_directories(path.parent_path());
        FILE* file = std::fopen(path.c_str(), "wb");
        // A failed ASSERT returns from this helper alone; the calling test runs on.
        ASSERT_NE(file, nullptr) << path;
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    static std::string ReadRaw(const std::filesystem::path& path) {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) return "<missing>";
        std::string content;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) content.append(buffer, n);
        std::fclose(file);
        return content;
    }

    // File names directly in `dir`, partial files included, unsorted order normalised.
    static std::vector<std::string> RawNames(const std::filesystem::path& dir) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    TempDir _temp;
};

}  // namespace tako::testing
