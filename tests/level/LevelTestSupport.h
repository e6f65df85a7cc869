#pragma once

#include <filesystem>

namespace tako::leveltest {

// A fresh engine for each test, with the level module's types registered and the log kept off the console.
class EngineScope {
public:
    EngineScope();
    ~EngineScope();
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;

    // Frames of 1/32 s: an exact binary fraction, so waits end on a known frame.
    static constexpr double FrameTime = 1.0 / 32.0;
    static void Frames(int count, double dt = FrameTime);
};

// A temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace tako::leveltest
