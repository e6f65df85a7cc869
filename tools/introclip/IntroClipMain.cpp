// tako_introclip: renders our intro clip with the game's own renderer, offscreen, frame by frame, and encodes it
// as VP9 in WebM. With --preview it plays a clip back through the platform's VideoPlayer on a UI image, as the
// start scene will, and writes screenshots during playback.

#include <CLI/CLI.hpp>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ClipWriter.h"
#include "IntroStage.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/gl/GlRenderBackend.h"
#include "platform/gl/PngWriter.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Screen.h"
#include "platform/sdl/OffscreenPresenter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "platform/video/VideoPlayer.h"
#include "platform/video/VideoSystem.h"
#include "platform/video/VideoTypes.h"

namespace {

// Splits at the first 'x', so "1280x720" gives 1280 and 720. A missing number, as in "x720", makes
// stoi throw and returns false. Both sides must be even and within 2 to 4096, the evenness being
// what ClipWriter demands. The outputs may already be changed when the result is false, so the
// caller must not use them then.
bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        width = std::stoi(text.substr(0, x));
        height = std::stoi(text.substr(x + 1));
    } catch (const std::exception&) {
        return false;
    }
    return width >= 2 && height >= 2 && width <= 4096 && height <= 4096 && width % 2 == 0 && height % 2 == 0;
}

// Shared by both modes and called before the renderer or any scene object is created. The engine's
// Frame drives the systems added here.
void InstallPlatform() {
    tako::RegisterCoreTypes();
    tako::RegisterRenderTypes();
    tako::RegisterUiTypes();
    tako::RegisterVideoTypes();
    tako::Engine::Instance().AddSystem(tako::RenderSystem::Instance());
    tako::UiSystem::Install();
}

// For each clip frame the stage is posed, the engine draws, the screen is read back and the pixels
// go to the writer. A picture of the wrong size returns 1; other failures travel as exceptions to
// main.
int Render(const std::filesystem::path& out, const tako::ClipSettings& settings, const std::string& studio,
           tako::GlRenderBackend& backend) {
    backend.SetWantsFrames(true);
    tako::IntroStage stage(studio);
    std::error_code ignored;
    // The error is ignored because a bare file name has an empty parent, which is no problem. If a
    // needed folder really is missing, opening the writer fails and reports it.
    std::filesystem::create_directories(out.parent_path(), ignored);
    // Written beside the target and moved over it at the end, so a failed run leaves the old clip in place.
    const std::filesystem::path partial = out.string() + ".partial";
    {
        // The muxer is chosen by settings.container, so the ".partial" ending does not matter. The
        // enclosing block destroys the writer before the rename below.
        tako::ClipWriter writer(partial, settings);
        // Rounded rather than cut off, so a product that lands at 299.9999 still gives 300 frames.
        const int frames = static_cast<int>(std::lround(tako::IntroStage::kLength * settings.framesPerSecond));
        const double dt = 1.0 / settings.framesPerSecond;
        for (int i = 0; i < frames; ++i) {
            // The time is computed from the index instead of summed up, so rounding errors do not
            // build up. At 30 frames per second, frame 45 is posed at 1.5 s, and the last frame
            // lies one dt before the end.
            stage.Pose(i * dt);
            tako::Engine::Instance().Frame(dt);
            int width = 0;
            int height = 0;
            const std::vector<unsigned char> pixels = backend.ReadScreen(width, height);
            // Add would refuse such a picture too, but this message names the size that was drawn.
            // Returning here skips the rename, so the target is not touched.
            if (width != settings.width || height != settings.height) {
                std::cerr << "tako_introclip: the renderer drew " << width << "x" << height << "\n";
                return 1;
            }
            writer.Add(pixels);
        }
        writer.Finish();
        std::cout << "tako_introclip: " << writer.FrameCount() << " frames\n";
    }
    std::filesystem::rename(partial, out);
    std::cout << "tako_introclip: wrote " << out.string() << " (" << std::filesystem::file_size(out) << " bytes)\n";
    return 0;
}

int Preview(const std::string& clip, const std::filesystem::path& shots, tako::GlRenderBackend& backend) {
    // Every frame drawn, and each one waits for its picture, so the shots show the same frames every run.
    tako::VideoSystem::Instance().SetDecoding(tako::VideoDecoding::On);
    tako::VideoSystem::Instance().SetWaitForFrames(true);
    backend.SetWantsFrames(true);
    tako::SceneObject& canvas = tako::SceneObject::CreateWithTransform<tako::RectTransform>("Canvas");
    canvas.AddComponent<tako::Canvas>();
    tako::SceneObject& screen = tako::SceneObject::CreateWithTransform<tako::RectTransform>("IntroVideo", &canvas);
    auto& rect = static_cast<tako::RectTransform&>(screen.GetTransform());
    // Anchors at opposite corners with no extra size stretch the image over the whole canvas;
    // preserving the aspect then keeps the clip's proportions inside that area.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    screen.AddComponent<tako::Image>().SetPreserveAspect(true);
    tako::VideoPlayer& player = screen.AddComponent<tako::VideoPlayer>();
    player.SetClip(clip);
    player.Play();
    // A clip that cannot be played shows up as a flag on the player, so it is tested before the
    // size and length are printed.
    if (player.HasFailed()) return 1;
    std::cout << "tako_introclip: " << clip << ": " << player.Width() << "x" << player.Height() << ", "
              << player.Length() << " s\n";
    // The game's frame time; a shot every half second and one after the end.
    const double dt = 1.0 / 60.0;
    int frame = 0;
    int shot = 0;
    // The second condition runs the body at least once, so even a clip that has already stopped
    // yields a picture.
    while (player.IsPlaying() || shot == 0) {
        tako::Engine::Instance().Frame(dt);
        ++frame;
        // The frame on which playback stops also gets a shot, after which the loop ends. A clip
        // that stops on frame 70 gives shots at frames 30, 60 and 70, numbered 0 to 2; one that
        // stops on frame 60 gives two, as both conditions meet there.
        if (frame % 30 == 0 || !player.IsPlaying()) {
            int width = 0;
            int height = 0;
            const std::vector<unsigned char> pixels = backend.ReadScreen(width, height);
            const std::filesystem::path file = shots / ("preview-" + std::to_string(shot++) + ".png");
            std::string error;
            if (!tako::WritePng(file.string(), pixels, width, height, error)) {
                std::cerr << "tako_introclip: " << error << "\n";
                return 1;
            }
            std::cout << "frame " << frame << ": clip time " << player.Time() << " s, clip frame " << player.Frame()
                      << (player.IsPlaying() ? "" : ", ended") << " -> " << file.string() << "\n";
        }
    }
    return 0;
}

}  // namespace

// Returns 0 on success, 1 when rendering or playback fails and 2 for a bad --size; errors in the
// command line itself get CLI11's own codes.
int main(int argc, char** argv) {
    CLI::App app{"tako_introclip: renders and encodes the intro clip, or plays one back"};
    std::filesystem::path out = "content/video/intro.webm";
    std::string size = "1280x720";
    std::string studio = "tako studio";
    tako::ClipSettings settings;
    std::string preview;
    std::filesystem::path shots = ".";
    app.add_option("--out", out, "The clip to write (VP9 in WebM)");
    app.add_option("--size", size, "Frame size WxH (even numbers)");
    app.add_option("--fps", settings.framesPerSecond, "Frames per second")->check(CLI::Range(1, 120));
    app.add_option("--quality", settings.quality, "VP9 constant quality, 0 (best) to 63 (smallest)")
        ->check(CLI::Range(0, 63));
    app.add_option("--studio", studio, "The studio's name in the clip");
    app.add_option("--preview", preview, "Play this content clip (\"video/intro.webm\") instead, writing screenshots");
    app.add_option("--shots", shots, "Folder for the preview's screenshots");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help arrives as a ParseError as well; exit prints the fitting text and
        // returns 0 for it.
        return app.exit(e);
    }
    if (!ParseSize(size, settings.width, settings.height)) {
        std::cerr << "tako_introclip: --size takes WIDTHxHEIGHT with even numbers, such as 1280x720\n";
        return 2;
    }
    InstallPlatform();
    // Screen, offscreen context and encoder all take their size from the same settings, which is
    // what lets the size test in Render hold.
    tako::Screen::SetSize(settings.width, settings.height);
    std::string error;
    auto context = tako::OffscreenPresenter::Create(settings.width, settings.height, 1.0 / settings.framesPerSecond, error);
    if (context == nullptr) {
        std::cerr << "tako_introclip: no offscreen renderer: " << error << "\n";
        return 1;
    }
    // Starts as a failure, so an exception caught below leaves 1 as the exit code.
    int result = 1;
    try {
        // An empty --preview selects rendering. With a clip given, --out, --quality and --studio
        // have no effect, while --size still sets the size of the screenshots.
        result = preview.empty() ? Render(out, settings, studio, context->Backend())
                                 : Preview(preview, shots, context->Backend());
    } catch (const std::exception& e) {
        std::cerr << "tako_introclip: " << e.what() << "\n";
    }
    // Reached after an exception too. It comes before the return so that the engine is reset while
    // `context`, and with it the renderer, still exists.
    tako::Engine::Instance().Reset();
    return result;
}
