/*
 * Prepares the process for its first scene: settings are taken over, the data directory is locked,
 * the build list is read, and then platform and game types are registered. The configuration has
 * to be set before the data and content folders are looked up, and the steps that report failure
 * come before any registration. InstallPlatformModules also works on its own and keeps its own
 * guard against running twice.
 */
#include "app/PlatformRuntime.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <utility>

#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/content/ContentTypes.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scenes.h"
#include "platform/input/InputSystem.h"
#include "platform/io/DataDirLock.h"
#include "platform/io/Files.h"
#include "platform/io/PlatformConfig.h"
#include "platform/io/Resources.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/services/CloudServices.h"
#include "platform/services/LocalCloudService.h"
#include "platform/services/ServicesSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "platform/video/VideoTypes.h"

namespace tako {

namespace {

// One game per data directory: a second one refuses to start rather than play on without keeping its
// progress. The lock is held until the process ends.
bool HoldDataDir(const std::filesystem::path& dir) {
    // Static, so the lock outlives this call. If a later step fails and InstallRuntime is called
    // again, emplace lets go of the old lock before taking a new one.
    static std::optional<DataDirLock> held;
    try {
        held.emplace(dir);
        return true;
    } catch (const DataDirInUseError& e) {
        std::error_code error;
        // This overload reports through the error code instead of throwing; if it fails, the
        // message shows the path as given.
        const std::filesystem::path shown = std::filesystem::absolute(dir, error);
        std::cerr << "tako: the data directory " << (error ? dir : shown).string() << " is in use by another tako";
        if (e.Holder()) std::cerr << " (process " << *e.Holder() << ")";
        std::cerr << "; close that game first, or start this one with another --data-dir\n";
        return false;
    }
}

}  // namespace

void InstallPlatformModules() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    RegisterCoreTypes();
    RegisterPhysicsTypes();
    RegisterAnimTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterAudioTypes();
    RegisterVideoTypes();
    RegisterContentTypes();  // scenes and prefabs from the content folder
    Engine& engine = Engine::Instance();
    engine.AddSystem(InputSystem::Instance());
    engine.AddSystem(RenderSystem::Instance());
    UiSystem::Install();  // the UI phase and its render overlay
    ServicesSystem::Install();
}

bool InstallRuntime(const RuntimeOptions& options) {
    static bool installed = false;
    // After a success, further calls return true without looking at their options.
    if (installed) return true;

    // Starts from a copy of the current settings, so an empty option leaves its setting as it was.
    PlatformConfig config = PlatformConfig::Current();
    if (!options.contentDir.empty()) config.ContentDir = options.contentDir;
    if (!options.dataDir.empty()) config.PersistentDir = options.dataDir;
    if (!options.platformKind.empty()) config.PlatformKindOverride = options.platformKind;
    if (!options.language.empty()) config.LanguageOverride = options.language;
    PlatformConfig::Set(config);

    try {
        // Creates it and removes leftovers of interrupted writes.
        if (!HoldDataDir(Files::PersistentDir())) return false;
        const std::filesystem::path root = Resources::ContentRoot();
        if (!Scenes::LoadBuildList(root / "build.json")) {
            std::cerr << "tako: the build list " << (root / "build.json").string() << " cannot be read\n";
            return false;
        }
    } catch (const std::exception& e) {
        std::cerr << "tako: " << e.what() << '\n';
        return false;
    }

    if (!options.cloudDir.empty()) {
        // Absolute now, so that the folder stays the same whatever the working directory becomes.
        std::error_code error;
        const std::filesystem::path cloudDir = std::filesystem::absolute(options.cloudDir, error);
        LocalCloudService::Options cloud;
        // If the path cannot be made absolute, the folder is used as given.
        cloud.cloudDir = error ? std::filesystem::path(options.cloudDir) : cloudDir;
        CloudServices::Install<LocalCloudService>(std::move(cloud));
    }

    InstallPlatformModules();
    InstallGameModules();
    // Set only after everything has succeeded, so a call that returned false can be repeated,
    // perhaps with another directory.
    installed = true;
    return true;
}

}  // namespace tako
