// The screen effects of the camera: CRTPixel's scan line, distortion and shader values, the underwater
// controller's fades, and the passes as the render system hands them to the backend.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "camera/CRTPixel.h"
#include "camera/CameraTypes.h"
#include "camera/UnderwaterEffect.h"
#include "camera/UnderwaterEffectController.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/io/Log.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"

namespace tako::test {
namespace {

class ScreenEffects : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static bool added = false;
        if (!added) {
            Engine::Instance().AddSystem(RenderSystem::Instance());
            added = true;
        }
    }

    void SetUp() override {
        Log::SetConsoleEnabled(false);
        Engine::Instance().Reset();
        Shader::ClearGlobals();
        Screen::SetSize(1280, 720);
        RegisterCameraTypes();
        RenderSystem::Instance().SetBackend(nullptr);
        Null().ClearRecording();
        Random::InitState(1);
        _crtAsset.SetFloat("_ScanPoint", -1.0f);
        _waterAsset.SetFloat("_NoiseScale", 0.5f);
        _waterAsset.SetFloat("_NoiseFrequency", 6.0f);
        _waterAsset.SetFloat("_NoiseSpeed", 2.0f);
        _waterAsset.SetFloat("_PixelOffset", 4.0f);
    }

    void TearDown() override {
        Null().SetRecording(false);
        Null().ClearRecording();
        Engine::Instance().Reset();
    }

    static NullRenderBackend& Null() { return RenderSystem::Instance().DefaultBackend(); }
    static void Frames(int n, double dt) {
        for (int i = 0; i < n; ++i) Engine::Instance().Frame(dt);
    }

    // "Camera/Main" with the effects as a level authors them: the CRT pass and the underwater pass disabled, the
    // controller sharing its material with the one underwater effect. Created inactive so that the fields are
    // in place before the components are created.
    SceneObject& MakeCamera(bool underwaterOn = true) {
        SceneObject& root = SceneObject::Create("Camera");
        SceneObject& main = SceneObject::Create("Main", &root);
        main.SetTag("MainCamera");
        main.SetActive(false);
        main.AddComponent<Camera>();
        _crt = &main.AddComponent<CRTPixel>();
        _crt->EffectMaterial = &_crtAsset;
        _crt->scanLineSpeed = 100.0f;
        _crt->glitchDistortion = 6.0f;
        _crt->glitchInterval = 2.0f;
        _crt->SetEnabled(false);
        _water = &main.AddComponent<UnderwaterEffect>();
        _water->SetEnabled(false);
        _controller = &main.AddComponent<UnderwaterEffectController>();
        _controller->isOn = underwaterOn;
        _controller->_sourceMaterial = &_waterAsset;
        _controller->insideEffect = _water;
        _controller->outsideEffect = _water;
        main.SetActive(true);
        return main;
    }

    float Shared(const char* name) const { return _controller->SharedMaterial()->GetFloat(name); }

    Material _crtAsset{"Tako/CRTPixel", "CRT"};
    Material _waterAsset{"Tako/Underwater", "Water"};
    CRTPixel* _crt = nullptr;
    UnderwaterEffect* _water = nullptr;
    UnderwaterEffectController* _controller = nullptr;
};

// The scan line sweeps down by its speed per physics step and the step that reaches the bottom starts it again
// at the top, whatever the speed.
TEST_F(ScreenEffects, ScanLineSweepsDownAndTheStepThatReachesTheBottomRestartsAtTheTop) {
    MakeCamera();
    _crt->SetEnabled(true);
    Frames(1, 0.001);
    ASSERT_EQ(_crt->refreshP, CRTPixel::ScanLineStart);

    struct Case {
        float speed;
        float from;
        float expected;
    };
    const Case cases[] = {
        {100.0f, 1080.0f, 980.0f},  {100.0f, -100.0f, 2000.0f}, {100.0f, -199.0f, 2000.0f},
        {700.0f, 300.0f, 2000.0f},  {50.0f, 2000.0f, 1950.0f},   {0.0f, 500.0f, 500.0f},
    };
    for (const Case& c : cases) {
        _crt->scanLineSpeed = c.speed;
        _crt->refreshP = c.from;
        _crt->FixedStep();
        EXPECT_EQ(_crt->refreshP, c.expected) << "speed " << c.speed << " from " << c.from;
    }

    // A whole sweep never holds a value below the bottom.
    _crt->scanLineSpeed = 37.0f;
    _crt->refreshP = 2000.0f;
    int restarts = 0;
    for (int i = 0; i < 200; ++i) {
        const float before = _crt->refreshP;
        _crt->FixedStep();
        EXPECT_GT(_crt->refreshP, CRTPixel::ScanLineBottom);
        if (_crt->refreshP > before) ++restarts;
    }
    EXPECT_EQ(restarts, 3);  // 2200 units at 37 a step: 60 steps a sweep
}

// The distortion glides between random targets within the interval at no more than the largest speed, rests
// at each, and repeats exactly for the same seed.
TEST_F(ScreenEffects, DistortionWandersWithinItsIntervalAndRepeatsForTheSameSeed) {
    constexpr double dt = 1.0 / 60.0;
    auto run = [&](std::uint64_t seed) {
        Engine::Instance().Reset();
        RegisterCameraTypes();
        Random::InitState(seed);
        MakeCamera();
        _crt->SetEnabled(true);
        std::vector<float> values;
        for (int i = 0; i < 600; ++i) {
            Frames(1, dt);
            values.push_back(_crt->distortion);
        }
        return values;
    };
    const std::vector<float> first = run(42);
    EXPECT_EQ(run(42), first);
    EXPECT_NE(run(43), first);

    int rests = 0;
    float lowest = 0.0f;
    float highest = 0.0f;
    for (std::size_t i = 1; i < first.size(); ++i) {
        EXPECT_LE(std::fabs(first[i]), 2.0f);
        EXPECT_LE(std::fabs(first[i] - first[i - 1]), 6.0f * dt + 1e-5f) << "frame " << i;
        if (first[i] == first[i - 1]) ++rests;
        lowest = std::min(lowest, first[i]);
        highest = std::max(highest, first[i]);
    }
    EXPECT_GT(rests, 5);  // it rests at each target
    EXPECT_LT(lowest, -0.5f);
    EXPECT_GT(highest, 0.5f);
    EXPECT_GE(_crt->sD, 0.2f * 6.0f);
    EXPECT_LE(_crt->sD, 6.0f);
}

// Every rendered image writes the seven values into the pass's own copy of the material; the shared asset
// keeps its values. Without a material the pass writes nothing.
TEST_F(ScreenEffects, CrtWritesItsSevenValuesIntoItsOwnCopyOfTheMaterial) {
    MakeCamera();
    _crt->SetEnabled(true);
    Frames(1, 0.02);
    _crt->refreshP = 640.0f;
    _crt->distortion = -0.75f;
    _crt->chromaticAbberation = 2.5f;
    _crt->bottomHalf = 0.1f;
    _crt->topHalf = 0.9f;
    _crt->leftHalf = 0.05f;
    _crt->rightHalf = 0.95f;
    _crt->WriteProperties();
    const Material* m = _crt->PassMaterial();
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m, &_crtAsset);
    EXPECT_EQ(m->Shader(), "Tako/CRTPixel");
    const std::pair<const char*, float> expected[] = {
        {"_ScanPoint", 640.0f},          {"_Distort", -0.75f},           {"_AberrationOffset", 2.5f},
        {"_ScreenDisplayBottom", 0.1f},  {"_ScreenDisplayTop", 0.9f},    {"_ScreenDisplayRight", 0.95f},
        {"_ScreenDisplayLeft", 0.05f},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(m->GetFloat(name), value) << name;
    EXPECT_EQ(_crtAsset.GetFloat("_ScanPoint"), -1.0f);

    _crt->EffectMaterial = nullptr;
    _crt->WriteProperties();
    EXPECT_EQ(_crt->PassMaterial(), nullptr);
}

// The backend gets each enabled pass in component order: the camera into a temporary, the passes through the
// other temporary, the last one onto the screen, each with its shader and values of that frame.
TEST_F(ScreenEffects, TheBackendRecordsTheEnabledPassesInOrder) {
    MakeCamera();
    Null().SetRecording(true);
    Frames(1, 0.02);
    const RecordedFrame* plain = Null().LastFrame();
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->cameras.size(), 1u);
    EXPECT_EQ(plain->cameras[0].target, "screen");
    EXPECT_TRUE(plain->blits.empty());

    _crt->SetEnabled(true);
    Frames(1, 0.02);
    const RecordedFrame* crt = Null().LastFrame();
    ASSERT_EQ(crt->cameras.size(), 1u);
    EXPECT_EQ(crt->cameras[0].target, "temporary:0");
    ASSERT_EQ(crt->blits.size(), 1u);
    EXPECT_EQ(crt->blits[0].source, "temporary:0");
    EXPECT_EQ(crt->blits[0].destination, "screen");
    EXPECT_EQ(crt->blits[0].shader, "Tako/CRTPixel");
    EXPECT_EQ(crt->blits[0].properties.FindFloat("_ScanPoint"), _crt->refreshP);
    EXPECT_EQ(crt->blits[0].properties.FindFloat("_Distort"), _crt->distortion);

    _controller->EnterSwipe();
    Frames(1, 0.02);
    const RecordedFrame* both = Null().LastFrame();
    ASSERT_EQ(both->blits.size(), 2u);
    EXPECT_EQ(both->blits[0].shader, "Tako/CRTPixel");
    EXPECT_EQ(both->blits[0].destination, "temporary:1");
    EXPECT_EQ(both->blits[1].shader, "Tako/Underwater");
    EXPECT_EQ(both->blits[1].source, "temporary:1");
    EXPECT_EQ(both->blits[1].destination, "screen");
    EXPECT_EQ(both->blits[1].properties.FindFloat("_NoiseFrequency"), 6.0f);
}

// Fade-in: 11 steps of a tenth, 0.04 s apart; fade-out: the same down, the effects switched off after the
// last. Only the scale and the pixel offset fade.
TEST_F(ScreenEffects, UnderwaterFadesInAndOutInStepsAndOnlyScaleAndOffsetFade) {
    constexpr double dt = 0.01;
    MakeCamera();
    EXPECT_EQ(_controller->SharedMaterial(), _water->GetMaterial());
    EXPECT_NE(_controller->SharedMaterial(), &_waterAsset);
    EXPECT_FLOAT_EQ(_controller->StepTime(), 0.04f);

    auto record = [&](int frames) {
        std::vector<float> scales;
        for (int i = 0; i < frames; ++i) {
            const float s = Shared("_NoiseScale");
            if (scales.empty() || scales.back() != s) scales.push_back(s);
            EXPECT_FLOAT_EQ(Shared("_PixelOffset"), s * 8.0f);
            EXPECT_EQ(Shared("_NoiseFrequency"), 6.0f);
            EXPECT_EQ(Shared("_NoiseSpeed"), 2.0f);
            Frames(1, dt);
        }
        return scales;
    };

    _controller->EnterSwipe();
    EXPECT_TRUE(_water->IsEnabled());
    EXPECT_TRUE(_controller->IsSwiping());
    const std::vector<float> in = record(60);
    ASSERT_EQ(in.size(), 11u);
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_NEAR(in[i], 0.05f * static_cast<float>(i), 1e-6f);

    const float start = Time::Now();
    _controller->ExitSwipe();
    std::vector<float> out;
    while (_water->IsEnabled() && Time::Now() - start < 2.0f) {
        const float s = Shared("_NoiseScale");
        if (out.empty() || out.back() != s) out.push_back(s);
        Frames(1, dt);
    }
    EXPECT_FALSE(_water->IsEnabled());
    EXPECT_NEAR(Time::Now() - start, 0.44f, 0.011f);
    ASSERT_EQ(out.size(), 11u);
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], 0.05f * static_cast<float>(10 - i), 1e-6f);
}

// A fade-out followed at once by a fade-in: the fade-out stops at its next step, the fade-in runs from 0 and the
// effects stay on. A fade-in cut by a fade-out stops too.
TEST_F(ScreenEffects, ATurnAroundStopsTheOtherFadeAtItsNextStep) {
    constexpr double dt = 0.01;
    MakeCamera();
    _controller->EnterSwipe();
    Frames(60, dt);
    _controller->ExitSwipe();
    _controller->EnterSwipe();
    EXPECT_EQ(Shared("_NoiseScale"), 0.0f);
    Frames(100, dt);
    EXPECT_TRUE(_water->IsEnabled());
    EXPECT_FLOAT_EQ(Shared("_NoiseScale"), 0.5f);

    _controller->ExitSwipe();
    Frames(2, dt);
    _controller->EnterSwipe();  // the second fade-in starts from 0 while the fade-out is between steps
    _controller->ExitSwipe();   // and is cut at once
    Frames(100, dt);
    EXPECT_FALSE(_water->IsEnabled());
    EXPECT_EQ(Shared("_NoiseScale"), 0.0f);
}

TEST_F(ScreenEffects, UnderwaterControllerEdgeCases) {
    // Switched off: neither call does anything.
    MakeCamera(false);
    _controller->EnterSwipe();
    Frames(60, 0.01);
    EXPECT_FALSE(_water->IsEnabled());
    EXPECT_FALSE(_controller->IsSwiping());
    EXPECT_EQ(Shared("_NoiseScale"), 0.5f);  // the copy keeps its full values until a fade
    _controller->ExitSwipe();
    Frames(60, 0.01);
    EXPECT_EQ(Shared("_NoiseScale"), 0.5f);

    // Setters clamp their share, as lerp does.
    _controller->SetNoiseFrequency(2.0f);
    EXPECT_EQ(Shared("_NoiseFrequency"), 6.0f);
    _controller->SetNoiseSpeed(-1.0f);
    EXPECT_EQ(Shared("_NoiseSpeed"), 0.0f);

    // No steps: one step to full and one to nothing, never a division by zero.
    Engine::Instance().Reset();
    RegisterCameraTypes();
    MakeCamera();
    _controller->_count = 0;
    _controller->EnterSwipe();
    EXPECT_EQ(Shared("_NoiseScale"), 0.5f);
    Frames(60, 0.01);
    _controller->ExitSwipe();
    EXPECT_EQ(Shared("_NoiseScale"), 0.0f);
    Frames(60, 0.01);
    EXPECT_FALSE(_water->IsEnabled());

    // No source material: said once, and the effects stay off.
    Engine::Instance().Reset();
    RegisterCameraTypes();
    std::vector<std::string> warnings;
    const LogListenerToken token = Log::AddListener([&](const LogEntry& e) {
        if (e.level == LogLevel::Warning) warnings.push_back(e.text);
    });
    SceneObject& object = SceneObject::Create("Water");
    object.SetActive(false);
    auto& controller = object.AddComponent<UnderwaterEffectController>();
    controller.isOn = true;
    object.SetActive(true);
    controller.EnterSwipe();
    Frames(60, 0.01);
    Log::RemoveListener(token);
    EXPECT_EQ(controller.SharedMaterial(), nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no source material"), std::string::npos);
}

}  // namespace
}  // namespace tako::test
