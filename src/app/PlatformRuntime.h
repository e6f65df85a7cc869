#pragma once

#include <string>

namespace tako {

struct RuntimeOptions {
    std::string contentDir;    // empty: found next to the executable or in the source tree
    std::string dataDir;       // empty: $TAKO_DATA_DIR or the per-user data directory
    std::string platformKind;  // empty: the build's own kind ("Android", "IOS", "Desktop", ...)
    std::string language;      // empty: the device locale
    std::string cloudDir;      // empty: the cloud folder in the data directory
};

// Installs the platform modules (types, frame systems), the game's types and the content (build list, scene
// files) once, before the first scene loads, and holds the data directory's lock for the rest of the process.
// Returns false with a message on standard error when the data directory cannot be used or another game holds
// it, or when the content folder or its build list cannot be used.
bool InstallRuntime(const RuntimeOptions& options);

// The platform modules alone (types and frame systems); once per process. InstallRuntime calls it.
void InstallPlatformModules();

// The game's component types and runner facts; one function per game module (GameModules.cpp).
void InstallGameModules();

}  // namespace tako
