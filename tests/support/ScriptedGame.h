#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "app/HeadlessRunner.h"
#include "app/PlatformRuntime.h"
#include "platform/core/Engine.h"
#include "platform/core/Scenes.h"
#include "platform/io/Files.h"
#include "support/FreshGame.h"

namespace tako::testing {

// The game played headless through the real runner on a scratch folder "<prefix>-<pid>", whose "data" is the
// data directory (the runtime is installed once per process, so the folder is the same for all of its tests).
// Each run starts in a scene holding a fresh game's records, or with an empty start scene name at the build
// list's first scene as the game does, and plays one script from there. Set TAKO_KEEP_E2E to keep the folder
// with its trace and saves.
class ScriptedGame {
public:
    ScriptedGame(const std::string& prefix, std::string startScene, RuntimeOptions runtime)
        : _dir(std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()))),
          _startScene(std::move(startScene)) {
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir / "data");
        runtime.dataDir = (_dir / "data").string();
        _installed = InstallRuntime(runtime);
        Engine::Instance().Reset();
        if (!_startScene.empty()) RegisterFreshGameScene(_startScene);
    }
    ~ScriptedGame() {
        Engine::Instance().Reset();
        if (!_startScene.empty()) Scenes::Unregister(_startScene);
        if (std::getenv("TAKO_KEEP_E2E") == nullptr) {
            std::error_code error;
            std::filesystem::remove_all(_dir, error);
        }
    }
    ScriptedGame(const ScriptedGame&) = delete;
    ScriptedGame& operator=(const ScriptedGame&) = delete;

    // The runtime could be installed (else its error is on standard error).
    bool Installed() const { return _installed; }
    const std::filesystem::path& Dir() const { return _dir; }
    std::filesystem::path DataDir() const { return _dir / "data"; }

    // Plays `script` from the start scene; the runner's exit code.
    int Run(const std::string& script, bool touchInput) const {
        std::ofstream(_dir / "play.script") << script;
        RunnerOptions options;
        options.scene = _startScene;
        options.scriptPath = (_dir / "play.script").string();
        options.tracePath = (_dir / "trace.jsonl").string();
        options.touchInput = touchInput;
        return HeadlessRunner(options).Run();
    }

    // The trace of the last run.
    std::string Trace() const {
        const std::filesystem::path trace = _dir / "trace.jsonl";
        return std::filesystem::exists(trace) ? Files::ReadAllText(trace) : std::string();
    }

private:
    std::filesystem::path _dir;
    std::string _startScene;
    bool _installed = false;
};

}  // namespace tako::testing
