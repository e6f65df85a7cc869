/*
 * Brackets a test between two engine resets, registering the level types after the first, and
 * provides a scratch directory that lives as long as its TempDir.
 */
#include "tests/level/LevelTestSupport.h"

#include <stdexcept>
#include <string>
#include <system_error>

#include <stdlib.h>

#include "level/LevelTypes.h"
#include "platform/core/Engine.h"
#include "platform/io/Log.h"

namespace tako::leveltest {

EngineScope::EngineScope() {
    Log::SetConsoleEnabled(false);
    Engine::Instance().Reset();
    RegisterLevelTypes();
}

EngineScope::~EngineScope() {
    Engine::Instance().Reset();
    Log::SetConsoleEnabled(true);
}

void EngineScope::Frames(int count, double dt) {
    for (int i = 0; i < count; ++i) {
        Engine::Instance().Frame(dt);
    }
}

TempDir::TempDir() {
    // mkdtemp overwrites the six X characters in place, so the string must be writable and holds
    // the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "tako-level-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    _path = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(_path, error);
}

}  // namespace tako::leveltest
