#include "platform/sdl/WindowPresenter.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/io/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace tako::test {
namespace {

// The presenter on SDL's offscreen driver (no display needed); tests skip where no offscreen GL can be made.
class WindowPresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Log::SetConsoleEnabled(false);
        WindowOptions options;
        options.offscreen = true;
        options.width = 320;
        options.height = 200;
        std::string error;
        {
#if defined(__SANITIZE_ADDRESS__)
            // Mesa keeps a few small blocks from context creation until its driver is unloaded; not ours.
            __lsan::ScopedDisabler mesaKeepsThese;
#endif
            _presenter = WindowPresenter::Open(options, true, error);
        }
        if (_presenter == nullptr) GTEST_SKIP() << "no offscreen GL: " << error;
    }
    void TearDown() override {
        _presenter.reset();
        Engine::Instance().Reset();
        Log::SetConsoleEnabled(true);
        unsetenv("SDL_AUDIODRIVER");
    }

    std::unique_ptr<WindowPresenter> _presenter;
};

TEST_F(WindowPresenterTest, InstallsTheRendererAndSoundWhileItLivesAndRemovesThemAfter) {
    RenderSystem& render = RenderSystem::Instance();
    EXPECT_NE(&render.Backend(), &render.DefaultBackend());
    EXPECT_EQ(AudioSystem::Instance().Silent(), nullptr);  // the dummy device plays
    EXPECT_EQ(Screen::Width(), 320);
    EXPECT_EQ(Screen::Height(), 200);

    _presenter.reset();
    EXPECT_EQ(&render.Backend(), &render.DefaultBackend());
    EXPECT_NE(AudioSystem::Instance().Silent(), nullptr);
    // The press marker is no overlay any more: a frame with overlays draws without it.
    render.DefaultBackend().SetRecording(true);
    render.Render();
    render.DefaultBackend().SetRecording(false);
    render.DefaultBackend().ClearRecording();
}

TEST_F(WindowPresenterTest, ClosingQuitsAndFrameTimeIsMeasured) {
    SDL_Event close{};
    close.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    _presenter->PollInput();
    EXPECT_TRUE(Application::IsQuitRequested());

    EXPECT_DOUBLE_EQ(_presenter->FrameTime(), 1.0 / 60.0);  // nothing to measure yet
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const double second = _presenter->FrameTime();
    EXPECT_GE(second, 0.03);
    EXPECT_LT(second, 1.0);
}

}  // namespace
}  // namespace tako::test
