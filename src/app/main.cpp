// tako: the game. `tako` opens a window; `tako --headless` runs the same game without one, driven by a script.

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>

#include "app/DemoRun.h"
#include "app/HeadlessRunner.h"
#include "app/PlatformRuntime.h"
#include "app/RunnerScript.h"
#include "app/RunnerTrace.h"
#include "platform/core/FramePresenter.h"
#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "platform/services/AppControl.h"
#include "save/GameRecords.h"
#if TAKO_HAS_WINDOW
#include "app/WindowRun.h"
#include "platform/sdl/OffscreenPresenter.h"
#endif

namespace {

// The largest screen or window side: what a GL framebuffer can be on common drivers.
constexpr int MaxScreenSide = 16384;

// "1280x720" → width and height (1 to MaxScreenSide each, no leading zero); false for anything else.
bool ParseSize(const std::string& text, int& width, int& height) {
    // The split is at the first 'x': "1x2x3" leaves "2x3" as the height, which the digit check
    // rejects.
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    auto number = [](const std::string& digits, int& out) {
        // Five digits are enough for MaxScreenSide and keep std::stoi far from overflow. "0" and
        // "0720" both fail on the leading zero, which also rules out a side of zero.
        if (digits.empty() || digits.size() > 5 || digits[0] == '0') return false;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
        }
        out = std::stoi(digits);
        return out <= MaxScreenSide;
    };
    // Both numbers are held here until both are good, so a failed parse such as "1280x0" leaves
    // the caller's width and height as they were.
    int w = 0;
    int h = 0;
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

// A finite number from min to max (CLI11's own ranges let "nan" through).
CLI::Validator FiniteRange(double min, double max, const char* unit) {
    const std::string range = "from " + tako::BoundText(min) + " to " + tako::BoundText(max) + unit;
    return CLI::Validator(
        [min, max, range](std::string& text) {
            double value = 0;
            // from_chars stops at the first character that does not fit and reports success for
            // what came before, so the end is compared too: "0.02s" parses as 0.02 but is refused
            // for the "s" left over.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            const bool ok = ec == std::errc() && end == text.data() + text.size() && std::isfinite(value) &&
                            value >= min && value <= max;
            // CLI11 takes an empty string as "valid" and any other string as the error message to
            // show.
            return ok ? std::string() : "takes a number " + range + ", got '" + text + "'";
        },
        "NUMBER " + range);
}

// A display to open a window on, or SDL's offscreen driver asked for.
bool CanOpenWindow() {
    // The offscreen driver needs no display, so it is accepted before the display variables are
    // looked at.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && std::string(driver) == "offscreen") return true;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as no display.
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

// Runs the game. An exception that escapes it ends the run with its message (exit 3), after the run's scope
// guards have taken down what it set up.
int Guarded(const std::function<int()>& run) {
    try {
        return run();
    } catch (const std::exception& e) {
        std::cerr << "tako: " << e.what() << '\n';
        return tako::RunnerRunFailed;
    }
}

}  // namespace

// Checks the options, installs the runtime and then picks one of three runs: window, demo or
// headless. A window is what you get without --headless and --demo; where none can be opened,
// control falls through to the headless run at the end. Bad input returns RunnerBadInput and a
// failed set-up or run RunnerRunFailed, so scripts can tell the two apart.
int main(int argc, char** argv) {
    CLI::App app{"tako: a puzzle game of two linked worlds"};
    app.set_version_flag("--version", "tako 0.1.0");

    bool headless = false;
    bool demo = false;
    tako::RunnerOptions run;
    tako::RuntimeOptions runtime;
    std::string screen = "1280x720";

    app.add_flag("--headless", headless,
                 "Run without a window: fixed frame time, fixed screen size, input from a script");
    app.add_flag("--demo", demo, "Play the shipped levels by their stored solutions and print the progress");
    app.add_option("--content", runtime.contentDir, "Content folder (default: found next to the program)");
    // Kept so that --build-index can exclude it: naming the first scene in both ways is a parse
    // error.
    auto* sceneOption = app.add_option("--scene", run.scene, "First scene, by name");
    app.add_option("--build-index", run.buildIndex, "First scene, by build index")
        ->excludes(sceneOption)
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    app.add_option("--frames", run.frames, "Frames to run (without a script; with one: extra frames after it)")
        ->check(CLI::Range(0, tako::RunnerLimits::MaxFrames));
    app.add_option("--dt", run.dt, "Headless frame time in seconds (default 1/60)")
        ->check(FiniteRange(tako::RunnerLimits::MinFrameTime, tako::RunnerLimits::MaxFrameTime, " seconds"));
    app.add_option("--screen", screen, "Headless screen size WxH (default 1280x720)");
    app.add_option("--data-dir", runtime.dataDir, "Persistent data directory (default: the per-user data directory)");
    app.add_option("--cloud-dir", runtime.cloudDir,
                   "Cloud save folder, e.g. one that a sync tool shares between machines (default: cloud-account "
                   "in the data directory)");
    app.add_option("--script", run.scriptPath, "Input script (see docs/runner.md)")->check(CLI::ExistingFile);
    app.add_option("--trace", run.tracePath, "Write a JSON-lines trace to this file");
    std::string seed;
    app.add_option("--seed", seed, "Seed of the game's random numbers, 0 to 18446744073709551615 (default 0)");
    app.add_option("--platform", runtime.platformKind, "Platform kind to behave as: Desktop, Android, IOS")
        ->check(CLI::IsMember({"Desktop", "Android", "IOS", "Web", "Editor"}, CLI::ignore_case));
    app.add_option("--language", runtime.language,
                   "Language instead of the device locale (e.g. English, ChineseSimplified)");

    bool reduceMotion = false;
    app.add_flag("--reduce-motion", reduceMotion,
                 "Play with the setting ReduceMotion on: no camera lean, no idle bobbing, fades at half length");

    std::string windowed;
    bool fullscreen = false;
    std::string screenshot;
    // -1 stands for "not given"; the option itself accepts only 1 and up, so the two cannot be
    // confused.
    int atFrame = -1;
    std::string render = "none";
    bool showPresses = false;
    bool noVsync = false;
    // Kept so that --fullscreen can exclude it, as a window size has no meaning there.
    auto* windowedOption = app.add_option("--windowed", windowed, "Window of WxH screen units (default 1280x720)");
    app.add_flag("--fullscreen", fullscreen, "Fill the screen")->excludes(windowedOption);
    auto* screenshotOption = app.add_option(
        "--screenshot", screenshot,
        "Write this PNG of the frame given by --at-frame (window mode: then quit; headless: needs --render offscreen)");
    app.add_option("--at-frame", atFrame, "Frame of --screenshot (default 1)")
        ->needs(screenshotOption)
        ->check(CLI::Range(1, tako::RunnerLimits::MaxFrames));
    app.add_option("--render", render,
                   "Headless runs: 'offscreen' draws screenshots with the GL renderer (no display needed)")
        ->check(CLI::IsMember({"none", "offscreen"}));
    app.add_flag("--show-presses", showPresses, "Window mode: mark the last press on screen");
    app.add_flag("--no-vsync", noVsync, "Window mode: do not wait for the display's refresh");
    std::string logFile;
    app.add_option("--log-file", logFile,
                   "Also write the log to this file, rotated at 1 MiB (default in a window: tako.log in the data "
                   "directory; headless: none)");
    int fps = 0;
    app.add_option("--fps", fps,
                   "Window mode: hold the frame rate at most at this (default: the display's, or 60 without vsync)")
        ->check(CLI::Range(1, 1000));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for --help and --version. app.exit prints the right text and returns 0
        // for those, which must stay a success; its various codes for real errors all become
        // RunnerBadInput.
        return app.exit(e) == 0 ? 0 : tako::RunnerBadInput;
    }
    // Runs even when --screen is not given, because the default "1280x720" is what then fills the
    // run's width and height.
    if (!ParseSize(screen, run.screenWidth, run.screenHeight)) {
        std::cerr << "tako: --screen takes WIDTHxHEIGHT, 1 to " << MaxScreenSide << " each, such as 1280x720\n";
        return tako::RunnerBadInput;
    }
    if (!seed.empty()) {
        // Reading into an unsigned 64-bit number refuses a minus sign, and a value above the
        // maximum, such as 18446744073709551616, sets ec. The end check refuses trailing text such
        // as "12abc". Without --seed the default of RunnerOptions stays.
        auto [end, ec] = std::from_chars(seed.data(), seed.data() + seed.size(), run.seed);
        if (ec != std::errc() || end != seed.data() + seed.size()) {
            std::cerr << "tako: --seed takes a whole number from 0 to " << std::numeric_limits<std::uint64_t>::max()
                      << ", got '" << seed << "'\n";
            return tako::RunnerBadInput;
        }
    }
    if (!run.tracePath.empty()) {
        // The window, the demo and the runner all write it: it must be writable before anything starts.
        const tako::RunnerTrace trace(run.tracePath);
        // The trace made for this test lives only in this block, so it is gone before the run
        // opens the same path.
        if (!trace.Error().empty()) {
            std::cerr << "tako: " << trace.Error() << '\n';
            return tako::RunnerBadInput;
        }
    }
    tako::GameRecords::SetReduceMotionForRun(reduceMotion);
    // Phones read touches; every other kind reads the mouse.
    std::string kind = runtime.platformKind;
    // --platform is accepted in any letter case, so "ANDROID" has to be lowered before it is
    // compared with the names below.
    for (auto& ch : kind) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    run.touchInput = kind == "android" || kind == "ios";

    // Comes before the log file is opened: the options carry --data-dir, and the default log path
    // is built from the persistent directory.
    if (!tako::InstallRuntime(runtime)) return tako::RunnerRunFailed;
    // A player's bug report wants the log of the last sessions: a window run keeps one in the data directory.
    if (!logFile.empty() || (!headless && !demo)) {
        // Headless and demo runs get here only with --log-file, so by default they leave no log
        // file behind.
        tako::Log::OpenFile(logFile.empty() ? tako::Files::PersistentDir() / "tako.log" : std::filesystem::path(logFile));
    }

#if TAKO_HAS_WINDOW
    // Owns the presenter until main returns. The runs below get only a plain pointer to it, so it
    // has to outlive them.
    std::unique_ptr<tako::OffscreenPresenter> offscreen;
    if ((headless || demo) && render == "offscreen") {
        std::string error;
        // The presenter takes the run's own screen size and frame time, so those must have been
        // parsed and checked by now.
        offscreen = tako::OffscreenPresenter::Create(run.screenWidth, run.screenHeight, run.dt, error);
        if (offscreen == nullptr) {
            std::cerr << "tako: --render offscreen: " << error << '\n';
            return tako::RunnerRunFailed;
        }
    }
    // Null unless --render offscreen was given together with --headless or --demo; the demo and
    // the headless runner are then handed null.
    tako::FramePresenter* presenter = offscreen.get();
    if (!headless && !demo) {
        if (CanOpenWindow()) {
            tako::WindowRunOptions window;
            window.scene = run.scene;
            window.buildIndex = run.buildIndex;
            // Without --windowed the size that WindowRunOptions starts with is kept.
            if (!windowed.empty() && !ParseSize(windowed, window.window.width, window.window.height)) {
                std::cerr << "tako: --windowed takes WIDTHxHEIGHT, 1 to " << MaxScreenSide
                          << " each, such as 1280x720\n";
                return tako::RunnerBadInput;
            }
            // 0 means --fps was not given, since the option takes 1 to 1000; the target frame rate
            // is then left alone.
            if (fps > 0) tako::AppControl::SetTargetFrameRate(fps);
            window.window.fullscreen = fullscreen;
            window.window.vsync = !noVsync;
            window.screenshotPath = screenshot;
            // --screenshot alone gives frame 1, with --at-frame 30 it gives 30, and without
            // --screenshot the frame is -1, for none.
            window.screenshotFrame = screenshot.empty() ? -1 : (atFrame > 0 ? atFrame : 1);
            window.frames = run.frames;
            window.tracePath = run.tracePath;
            window.showPresses = showPresses;
            // The window run ends the program here; nothing below runs after it, even when it
            // fails.
            return Guarded([&] { return tako::RunWindow(window); });
        }
        // No return here: the run goes on as a headless one. Its presenter is null, because the
        // offscreen one is made only when --headless or --demo was asked for.
        std::cerr << "tako: no display; running headless (use --headless to say so)\n";
    }
#else
    // A build without a window has no presenter to offer. The options are still parsed, so the
    // same command line is accepted, and the casts to void keep the compiler from warning about
    // unused variables.
    tako::FramePresenter* presenter = nullptr;
    (void)fps;
    (void)fullscreen;
    (void)showPresses;
    (void)noVsync;
    // Refused rather than ignored, as the screenshot the user asked for could not be drawn.
    if (render == "offscreen") {
        std::cerr << "tako: this build has no GL renderer (SDL2 was not found when it was configured)\n";
        return tako::RunnerBadInput;
    }
    if (!headless && !demo)
        std::cerr << "tako: this build has no window; running headless (use --headless to say so)\n";
#endif
    // Headless runs take the screenshot of that frame too (pixels need --render offscreen).
    run.screenshotPath = screenshot;
    // Same rule as for the window: frame 1 unless --at-frame says otherwise, and -1 without a
    // screenshot.
    run.screenshotFrame = screenshot.empty() ? -1 : (atFrame > 0 ? atFrame : 1);
    return Guarded([&] {
        // Tested first, so --demo wins when --headless is given as well.
        if (demo) return tako::RunDemo(run, presenter);
        tako::HeadlessRunner runner(run, presenter);
        return runner.Run();
    });
}
