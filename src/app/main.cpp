// tako: the game. `tako` opens a window; `tako --headless` runs the same game without one, driven by a script.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <optional>
#include <regex>

#include "app/DemoRun.h"
#include "app/HeadlessRunner.h"
#include "app/PlatformRuntime.h"

namespace {

// "1280x720" → width and height; false for anything else.
bool ParseSize(const std::string& text, int& width, int& height) {
  static const std::regex pattern("([1-9][0-9]{0,4})x([1-9][0-9]{0,4})");
  std::smatch match;
  if (!std::regex_match(text, match, pattern)) return false;
  width = std::stoi(match[1]);
  height = std::stoi(match[2]);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"tako: a puzzle game of two linked worlds"};
  app.set_version_flag("--version", "tako 0.1.0");

  bool headless = false;
  bool demo = false;
  tako::RunnerOptions run;
  tako::RuntimeOptions runtime;
  std::string screen = "1280x720";

  app.add_flag("--headless", headless, "Run without a window: fixed frame time, fixed screen size, input from a script");
  app.add_flag("--demo", demo, "Play the shipped levels by their stored solutions and print the progress");
  app.add_option("--content", runtime.contentDir, "Content folder (default: found next to the program)");
  auto* sceneOption = app.add_option("--scene", run.scene, "First scene, by name");
  app.add_option("--build-index", run.buildIndex, "First scene, by build index")->excludes(sceneOption)->check(CLI::NonNegativeNumber);
  app.add_option("--frames", run.frames, "Frames to run (without a script; with one: extra frames after it)")->check(CLI::NonNegativeNumber);
  app.add_option("--dt", run.dt, "Headless frame time in seconds (default 1/60)")->check(CLI::Range(0.0001, 0.3333));
  app.add_option("--screen", screen, "Headless screen size WxH (default 1280x720)");
  app.add_option("--data-dir", runtime.dataDir, "Persistent data directory (default: the per-user data directory)");
  app.add_option("--script", run.scriptPath, "Input script (see docs/runner.md)")->check(CLI::ExistingFile);
  app.add_option("--trace", run.tracePath, "Write a JSON-lines trace to this file");
  app.add_option("--seed", run.seed, "Seed of the game's random numbers (default 0)");
  app.add_option("--platform", runtime.platformKind, "Platform kind to behave as: Desktop, Android, IOS")
      ->check(CLI::IsMember({"Desktop", "Android", "IOS", "Web", "Editor"}, CLI::ignore_case));
  app.add_option("--language", runtime.language, "Language instead of the device locale (e.g. English, ChineseSimplified)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : tako::RunnerBadInput;
  }
  if (!ParseSize(screen, run.screenWidth, run.screenHeight)) {
    std::cerr << "tako: --screen takes WIDTHxHEIGHT, such as 1280x720\n";
    return tako::RunnerBadInput;
  }
  // Phones read touches; every other kind reads the mouse.
  std::string kind = runtime.platformKind;
  for (auto& ch : kind) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  run.touchInput = kind == "android" || kind == "ios";

  if (!tako::InstallRuntime(runtime)) return tako::RunnerRunFailed;

  if (demo) return tako::RunDemo(run);
  if (!headless) {
    std::cerr << "tako: this build has no window yet; running headless (use --headless to say so)\n";
  }
  tako::HeadlessRunner runner(run);
  return runner.Run();
}
