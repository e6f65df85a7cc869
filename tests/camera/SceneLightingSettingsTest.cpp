// The scene lighting asset: read from its content file through the asset loader, and the files it refuses.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "camera/CameraTypes.h"
#include "camera/SceneLightingSettings.h"
#include "platform/core/Assets.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "support/TempDir.h"

namespace tako::test {
namespace {

// Writes small JSON files into a temporary content root and loads them through the asset cache. A
// good file gives one shared asset with its colour, while a bad or absent one gives null and an
// error that names the path. Cache and content root are global, so they are set before each test
// and reset after it.
class SceneLighting : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        Assets::Clear();
        RegisterCameraTypes();
        // The directory has to exist before Write runs, since an output file stream does not
        // create missing directories.
        std::filesystem::create_directories(_content / "lighting");
        Resources::SetContentRoot(_content.Path());
    }
    void TearDown() override {
        Assets::Clear();
        Resources::Reset();
    }

    void Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the test loads it.
        std::ofstream(_content / ("lighting/" + name + ".lighting.json")) << text;
    }

    tako::testing::TempDir _content{"tako-lighting"};
};

TEST_F(SceneLighting, LoadsTheAmbientSkyColourWrittenEitherWay) {
    Write("Dusk", R"({"m_AmbientSkyColor": "#336699"})");
    Write("Noon", R"({"m_AmbientSkyColor": [0.9, 0.95, 1.0, 0.5]})");
    const auto* dusk = Assets::Load<SceneLightingSettings>("lighting/Dusk.lighting.json");
    const auto* noon = Assets::Load<SceneLightingSettings>("lighting/Noon.lighting.json");
    ASSERT_NE(dusk, nullptr);
    ASSERT_NE(noon, nullptr);
    EXPECT_EQ(dusk->Name(), "Dusk");
    // Hex 66 is 102, and 102 / 255 = 0.4. Six digits carry no alpha, which then defaults to 1.
    EXPECT_NEAR(dusk->m_AmbientSkyColor.g, 0.4f, 1e-6f);
    EXPECT_EQ(dusk->m_AmbientSkyColor.a, 1.0f);
    EXPECT_EQ(noon->m_AmbientSkyColor, (Color{0.9f, 0.95f, 1.0f, 0.5f}));
    // Compares pointers: a second load of the same path returns the same object.
    EXPECT_EQ(Assets::Load<SceneLightingSettings>("lighting/Dusk.lighting.json"), dusk) << "loaded once";
}

TEST_F(SceneLighting, RefusesBadFilesNamingFileAndFault) {
    struct BadCase {
        const char* name;
        const char* text;
        const char* fault;
    };
    // Typo also lacks the required member, yet the log must name the unknown one. Broken stops
    // after the colon and pins only the path, not the parser's wording.
    const std::vector<BadCase> cases = {
        {"Empty", "{}", "missing member \"m_AmbientSkyColor\""},
        {"Typo", R"({"m_AmbientSkyColour": "#336699"})", "unknown member \"m_AmbientSkyColour\""},
        {"Word", R"({"m_AmbientSkyColor": "blue"})", "bad colour text"},
        {"Short", R"({"m_AmbientSkyColor": [0.1, 0.2]})", "a colour is [r, g, b(, a)]"},
        {"List", R"([1, 2, 3])", "expected an object"},
        {"Broken", R"({"m_AmbientSkyColor": )", "lighting/Broken.lighting.json"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.text);
        // A new capture for each case, so an earlier case's error cannot satisfy this one's
        // checks.
        LogCapture log;
        const std::string path = std::string("lighting/") + c.name + ".lighting.json";
        EXPECT_EQ(Assets::Load<SceneLightingSettings>(path), nullptr);
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, c.fault));
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, path));
    }
    LogCapture log;
    EXPECT_EQ(Assets::Load<SceneLightingSettings>("lighting/Absent.lighting.json"), nullptr);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "lighting/Absent.lighting.json: no such file"));
}

}  // namespace
}  // namespace tako::test
