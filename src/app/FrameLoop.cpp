/*
 * Drives the engine one frame at a time through a presenter and records what happens in the run's
 * trace. Boot starts the first scene, then Run repeats Step until the engine has quit. Log and
 * sound lines reach the trace through listeners as they occur, while scene changes and presses are
 * read after each engine frame. Screenshot and quit requests wait in the loop until the frame they
 * name comes up.
 */
#include "app/FrameLoop.h"

#include <algorithm>
#include <iostream>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "startup/InitializeGame.h"

namespace tako {

namespace {

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

}  // namespace

// A name wins over an index, and a negative index with no name passes the empty string on. With 5
// scenes in the build list, index 4 is the last accepted and 5 gives nullopt.
std::optional<std::string> FirstScene(const std::string& scene, int buildIndex) {
    if (!scene.empty() || buildIndex < 0) return scene;
    if (buildIndex >= Scenes::BuildCount()) {
        std::cerr << "tako: build index " << buildIndex << " is outside the build list (" << Scenes::BuildCount()
                  << " scenes)\n";
        return std::nullopt;
    }
    return Scenes::BuildList()[static_cast<std::size_t>(buildIndex)];
}

FrameLoop::FrameLoop(FramePresenter& presenter, RunnerTrace& trace) : _presenter(presenter), _trace(trace) {
    // With a closed trace no listener is registered.
    if (!_trace.IsOpen()) return;
    _logToken = Log::AddListener([this](const LogEntry& entry) {
        _trace.Write("log", {{"level", std::string(LevelName(entry.level))},
                             {"source", std::string(entry.source == LogSource::Game ? "game" : "platform")},
                             {"text", entry.text}});
    });
    _soundToken = SilentAudioBackend::AddListener([this](const AudioLogEntry& entry) { TraceSound(entry); });
}

// Both listeners capture this, so they must be gone before the loop is.
FrameLoop::~FrameLoop() {
    SilentAudioBackend::RemoveListener(_soundToken);
    Log::RemoveListener(_logToken);
}

bool FrameLoop::Boot(const std::string& firstScene) {
    // A scene of the build list started on its own finds the saved records that the start scene would have left.
    if (Scenes::BuildIndexOf(firstScene) > 0) InitializeGame::LoadLocalRecordsWithoutCloud();
    if (!Engine::Instance().Boot(firstScene)) {
        _trace.Write("error", {{"message", std::string("the first scene could not start")}});
        return false;
    }
    // Records the first scene ahead of any frame, so its line does not wait for the first Step.
    TraceScene();
    return true;
}

void FrameLoop::ScreenshotAt(int frame, std::string path, ScreenshotDone done) {
    _screenshots.push_back({frame, std::move(path), std::move(done)});
}

void FrameLoop::Step() {
    _presenter.PollInput();
    RequestDueScreenshots();
    // A quit asked for before a frame is carried out at its end.
    if (_quitAfter >= 0 && Time::FrameCount() + 1 >= _quitAfter) {
        // Cleared so that the quit is asked for once. After QuitAfter(120), the Step that begins
        // with a frame count of 119 gets here.
        _quitAfter = -1;
        Application::Quit();
    }
    Engine::Instance().Frame(_presenter.FrameTime());
    TraceScene();
    TracePresses();
    _presenter.Present();
    _presenter.Pace();
}

// The test comes between steps, so the frame in which the engine quits is still traced, presented
// and paced.
void FrameLoop::Run() {
    while (!Engine::Instance().HasQuit()) Step();
}

void FrameLoop::RequestDueScreenshots() {
    if (_screenshots.empty()) return;
    const int next = Time::FrameCount() + 1;
    // Moves the due requests to the back, each group keeping its order: with next = 5, frames 5,
    // 9, 2 become 9, 5, 2 and due points at the 5.
    auto due = std::stable_partition(_screenshots.begin(), _screenshots.end(),
                                     [next](const PendingScreenshot& s) { return s.frame > next; });
    for (auto it = due; it != _screenshots.end(); ++it) {
        RenderSystem::Instance().RequestScreenshot(
            it->path, [this, path = it->path, done = std::move(it->done)](const ScreenshotResult& result) {
                _trace.Write("screenshot", {{"path", path}, {"ok", result.ok}, {"message", result.message}});
                if (done) done(result);
            });
    }
    _screenshots.erase(due, _screenshots.end());
}

void FrameLoop::TraceScene() {
    if (!_trace.IsOpen()) return;
    const auto active = Scenes::Active();
    // Compares names only, so reloading the active scene adds no line.
    if (active.Name == _lastScene) return;
    _lastScene = active.Name;
    _trace.Write("scene", {{"name", active.Name}, {"buildIndex", static_cast<long long>(active.BuildIndex)}});
}

void FrameLoop::TracePresses() {
    if (!_trace.IsOpen()) return;
    for (const PointerEvent& press : Input::Presses()) {
        _trace.Write("press", {{"source", std::string(press.Source == PointerSource::Mouse ? "mouse" : "touch")},
                               {"x", static_cast<double>(press.Position.x)},
                               {"y", static_cast<double>(press.Position.y)}});
    }
}

void FrameLoop::TraceSound(const AudioLogEntry& entry) {
    // Starts are traced for every group, level changes for music alone. A Play in the music group
    // is written as "sound", a Volume there as "music_volume", and a Volume in another group is
    // dropped.
    const bool start = entry.event == AudioEvent::Play || entry.event == AudioEvent::OneShot;
    const bool musicLevel = entry.group == AudioGroup::Music && (entry.event == AudioEvent::Volume ||
                                                                 entry.event == AudioEvent::Mute ||
                                                                 entry.event == AudioEvent::Unmute);
    if (!start && !musicLevel) return;
    _trace.Write(start ? "sound" : "music_volume", {{"clip", entry.clip},
                                                    {"group", std::string(AudioGroupName(entry.group))},
                                                    {"source", entry.source},
                                                    {"volume", static_cast<double>(entry.volume)},
                                                    {"muted", entry.muted}});
}

}  // namespace tako
