// A level at rest allocates nothing per frame: every frame's work reuses what the first frames built. The global
// operator new of this binary counts while a frame runs.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/PlatformRuntime.h"
#include "platform/core/Engine.h"
#include "platform/core/Scenes.h"
#include "support/FreshGame.h"

namespace {

bool gCounting = false;
std::size_t gAllocations = 0;
std::size_t gBytes = 0;

void* Allocate(std::size_t size) {
    if (gCounting) {
        ++gAllocations;
        gBytes += size;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (gCounting) {
        ++gAllocations;
        gBytes += size;
    }
    const auto alignment = static_cast<std::size_t>(align);
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
// The nothrow forms too (std::stable_sort's buffer uses one), so that every block is freed by the pair that
// allocated it; a sanitizer's own nothrow new would otherwise meet this free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, align);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t& tag) noexcept {
    return operator new(size, align, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace tako {
namespace {

namespace fs = std::filesystem;

class SteadyFrames : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("tako-steady-frames-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir / "data");
        RuntimeOptions runtime;
        runtime.contentDir = TAKO_LEVEL_CONTENT_DIR;
        runtime.dataDir = (_dir / "data").string();
        ASSERT_TRUE(InstallRuntime(runtime));
        Engine::Instance().Reset();
        testing::RegisterFreshGameScene("SteadyFramesStart");
    }
    void TearDown() override {
        Engine::Instance().Reset();
        Scenes::Unregister("SteadyFramesStart");
        fs::remove_all(_dir);
    }

    // Loads the level through a fresh game and runs until it rests.
    int Load(const std::string& level) {
        std::ofstream(_dir / "load.script") << "frames 1\nload " << level << "\nwait idle\nexpect scene " << level
                                            << "\n";
        RunnerOptions options;
        options.scene = "SteadyFramesStart";
        options.scriptPath = (_dir / "load.script").string();
        return HeadlessRunner(options).Run();
    }

    fs::path _dir;
};

TEST_F(SteadyFrames, ALevelAtRestAllocatesNothing) {
    ASSERT_EQ(Load("Level006"), RunnerOk);
    Engine& engine = Engine::Instance();
    // A few more frames for whatever builds its buffers on a later frame (an animator's first blend, a pool).
    for (int i = 0; i < 120; ++i) {
        engine.Frame(1.0 / 60.0);
    }
    constexpr int kFrames = 600;
    gAllocations = 0;
    gBytes = 0;
    gCounting = true;
    for (int i = 0; i < kFrames; ++i) {
        engine.Frame(1.0 / 60.0);
    }
    gCounting = false;
    EXPECT_EQ(gAllocations, 0u) << gBytes << " bytes over " << kFrames << " frames";
}

}  // namespace
}  // namespace tako
