#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TempDir.h"
#include "text/SpriteAtlasLoader.h"

namespace tako {
namespace {

namespace fs = std::filesystem;

class SpriteAtlasTest : public ::testing::Test {
protected:
    SpriteAtlasTest() {
        Log::SetConsoleEnabled(false);
        Engine::Instance().Reset();
        Assets::Clear();
        RegisterRenderTypes();
        Write("sprites/en.sprite.json", R"({"rect": [0, 0, 32, 16]})");
        Write("sprites/ja.sprite.json", R"({"rect": [32, 0, 32, 16]})");
        Write("lang/Flags.spriteatlas.json", R"({"sprites": ["sprites/en.sprite.json", "sprites/ja.sprite.json"]})");
        Resources::SetContentRoot(_temp.Path());
    }
    ~SpriteAtlasTest() override {
        Engine::Instance().Reset();
        Assets::Clear();
        Resources::Reset();
        Log::SetConsoleEnabled(true);
    }

    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((_temp.Path() / path).parent_path());
        std::ofstream(_temp.Path() / path) << text;
    }

    SpriteRenderer& MakeLoader(SpriteAtlas* atlas, int index) {
        SceneObject& object = SceneObject::Create("Flag");
        object.SetActive(false);
        SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
        SpriteAtlasLoader& loader = object.AddComponent<SpriteAtlasLoader>();
        loader.Atlas = atlas;
        loader.SelectedSpriteIndex = index;
        object.SetActive(true);
        return renderer;
    }

    testing::TempDir _temp;
    LogCapture _log;
};

TEST_F(SpriteAtlasTest, LoaderShowsThePictureAtItsIndex) {
    SpriteAtlas* atlas = Assets::Load<SpriteAtlas>("lang/Flags.spriteatlas.json");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->Name(), "Flags");
    ASSERT_EQ(atlas->SpriteCount(), 2);
    EXPECT_EQ(atlas->GetSprite("ja"), atlas->GetSprite(1));

    const SpriteRenderer& renderer = MakeLoader(atlas, 1);
    ASSERT_NE(renderer.GetSprite(), nullptr);
    EXPECT_EQ(renderer.GetSprite()->Name(), "ja");
    EXPECT_EQ(renderer.GetSprite()->Rect().x, 32.0f);
    EXPECT_EQ(_log.Count(LogLevel::Warning), 0);
}

TEST_F(SpriteAtlasTest, LoaderOutsideItsAtlasWarnsAndShowsNothing) {
    SpriteAtlas* atlas = Assets::Load<SpriteAtlas>("lang/Flags.spriteatlas.json");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(MakeLoader(atlas, 2).GetSprite(), nullptr);
    EXPECT_EQ(MakeLoader(atlas, -1).GetSprite(), nullptr);
    EXPECT_EQ(MakeLoader(nullptr, 0).GetSprite(), nullptr);
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "SpriteAtlasLoader on \"Flag\" has no sprite 2 in atlas \"Flags\" (it has 2)"));
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "SpriteAtlasLoader on \"Flag\" has no atlas"));
}

TEST_F(SpriteAtlasTest, BadAtlasFilesAreRefusedWithTheirReason) {
    const struct {
        const char* file;
        const char* text;
        const char* reason;
    } cases[] = {
        {"bad/List.spriteatlas.json", R"(["sprites/en.sprite.json"])", "expected {\"sprites\": [sprite paths]}"},
        {"bad/Key.spriteatlas.json", R"({"sprites": [], "texture": "x.png"})", "unknown key \"texture\" (known: sprites)"},
        {"bad/Entry.spriteatlas.json", R"({"sprites": [3]})", "each sprite is a content path"},
        {"bad/Gone.spriteatlas.json", R"({"sprites": ["sprites/none.sprite.json"]})", "missing sprite \"sprites/none.sprite.json\""},
    };
    for (const auto& c : cases) Write(c.file, c.text);
    Resources::SetContentRoot(_temp.Path());
    for (const auto& c : cases) {
        EXPECT_EQ(Assets::Load<SpriteAtlas>(c.file), nullptr) << c.file;
        EXPECT_TRUE(_log.Contains(LogLevel::Error, std::string("Sprite atlas: ") + c.file + ": " + c.reason,
                                  LogSource::Platform))
            << c.file;
    }
}

}  // namespace
}  // namespace tako
