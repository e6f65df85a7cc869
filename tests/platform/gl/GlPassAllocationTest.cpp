// Its own executable: it replaces the global operator new to count allocations.
#include "GlTestSupport.h"
#include "support/AllocationCounter.h"

namespace tako::test {
namespace {

using GlPassAllocation = GlTest;

// A steady frame with two passes on allocates nothing: the pass list, the temporaries, the programs and their
// uniforms are all kept from the frames before.
TEST_F(GlPassAllocation, SteadyFramesWithPassesDoNotAllocate) {
    MakeCamera({}, Quat::Identity(), 5.0f, Color{0.5f, 0.5f, 0.5f, 1.0f});
    Material& red = NewMaterial("Tako/Lit", Color{1.0f, 0.0f, 0.0f, 1.0f});
    Shape("Cube", "Cube", {0.0f, 0.0f, 10.0f}, {2.0f, 2.0f, 2.0f}, red);
    Material crt("Tako/CRTPixel", "CRT");
    crt.SetFloat("_ScanPoint", 540.0f);
    crt.SetFloat("_ScreenDisplayTop", 1.0f);
    crt.SetFloat("_ScreenDisplayRight", 1.0f);
    Material water("Tako/Underwater", "Water");
    water.SetFloat("_NoiseScale", 0.01f);
    water.SetFloat("_NoiseFrequency", 5.0f);
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    camera->Owner().AddComponent<MaterialPass>().material = &crt;
    camera->Owner().AddComponent<MaterialPass>().material = &water;
    for (int i = 0; i < 10; ++i) Engine::Instance().Frame(1.0 / 60.0);

    const long before = AllocationCount();
    for (int i = 0; i < 30; ++i) {
        crt.SetFloat("_ScanPoint", 540.0f - static_cast<float>(i));
        Engine::Instance().Frame(1.0 / 60.0);
    }
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(Backend().PassTemporaryCount(), 2);
}

}  // namespace
}  // namespace tako::test
