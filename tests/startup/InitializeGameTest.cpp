// The start scene's manager on its own: the language code of every system language, and the dialog texts that
// name one phone platform.

#include <filesystem>
#include <utility>

#include "StartupTestSupport.h"
#include "platform/io/PlatformConfig.h"
#include "platform/services/AppControl.h"
#include "platform/services/CloudServices.h"
#include "platform/services/FakeCloudService.h"
#include "platform/services/System.h"
#include "platform/ui/Text.h"
#include "startup/InitializeGame.h"
#include "support/TempDir.h"

namespace tako::startuptest {
namespace {

// Checks InitializeGame in two ways: its language mapping as a plain static call, and its dialog
// set-up inside a small booted scene. The second part needs a fixture that points the persistent
// directory at a temporary folder and installs a fake cloud service before the engine boots.
// Language, platform and frame rate are process-wide settings here, so the tests put them back
// after use.
TEST(GetSystemLangugage, MapsEverySystemLanguageTheGameHasTextsForAndEnglishOtherwise) {
    using L = SystemLanguage;
    const std::pair<L, const char*> cases[] = {
        {L::Chinese, "zh-Hans"},   {L::ChineseSimplified, "zh-Hans"}, {L::ChineseTraditional, "zh-Hant"},
        {L::Czech, "cs"},          {L::Danish, "da"},                 {L::Finnish, "fi"},
        {L::French, "fr"},         {L::German, "de"},                 {L::Greek, "el"},
        {L::Hungarian, "hu"},      {L::Indonesian, "id"},             {L::Italian, "it"},
        {L::Japanese, "ja"},       {L::Korean, "ko"},                 {L::Norwegian, "nb"},
        {L::Polish, "pl"},         {L::Portuguese, "pt"},             {L::Romanian, "ro"},
        {L::Russian, "ru"},        {L::Slovak, "sk"},                 {L::Spanish, "es"},
        {L::Swedish, "sv"},        {L::Thai, "th"},                   {L::Turkish, "tr"},
        {L::Ukrainian, "uk"},      {L::Vietnamese, "vi"},             {L::Dutch, "en"},
        {L::English, "en"},        {L::Estonian, "en"},               {L::Faroese, "en"},
        {L::Hebrew, "en"},         {L::Icelandic, "en"},              {L::Latvian, "en"},
        {L::Lithuanian, "en"},     {L::SerboCroatian, "en"},          {L::Slovenian, "en"},
        {L::Hindi, "en"},          {L::Unknown, "en"},                {static_cast<L>(1000), "en"},
    };
    for (const auto& [language, code] : cases) {
        EXPECT_EQ(InitializeGame::GetSystemLangugage(language), code) << SystemLanguageName(language);
    }
    // The call without an argument takes the language from System, so it is set first. The nullopt
    // afterwards drops the setting again, or later tests would run in Korean.
    System::SetLanguage(L::Korean);
    EXPECT_EQ(InitializeGame::GetSystemLangugage(), "ko");
    System::SetLanguage(std::nullopt);
}

class InitializeGameTest : public StartupTest {
protected:
    InitializeGameTest() {
        PlatformConfig config;
        config.PersistentDir = (_temp / "data").string();
        PlatformConfig::Set(config);
        std::filesystem::create_directories(_temp / "data");
        CloudServices::Install<FakeCloudService>();
    }
    ~InitializeGameTest() override {
        // The engine is reset while the fake cloud service, platform setting and directory are
        // still in place, so scene objects are torn down before the things they may use go away.
        // The temporary folder is a member and outlives this body.
        Engine::Instance().Reset();
        CloudServices::Set(nullptr);
        System::SetPlatform(std::nullopt);
        PlatformConfig::Set({});
    }

    tako::testing::TempDir _temp{"tako-initialize-game"};
};

TEST_F(InitializeGameTest, EachDialogShowsTheTextsOfItsPlatform) {
    struct Case {
        PlatformKind platform;
        bool apple;
    };
    for (const Case& c : {Case{PlatformKind::IOS, true}, Case{PlatformKind::Android, false}, Case{PlatformKind::Desktop, false}}) {
        SCOPED_TRACE(std::string(PlatformKindName(c.platform)));
        Engine::Instance().Reset();
        System::SetPlatform(c.platform);
        Register("Start", [] {
            InitializeGame& init = SceneObject::Create("InitializeGame").AddComponent<InitializeGame>();
            for (const char* field : {"_turnOnICloud", "_confirmSyncICloud", "_confirmSyncLocal"}) {
                SceneObject& panel = SceneObject::Create(std::string(field) + "Panel");
                SceneObject& box = SceneObject::Create("Box", &panel);
                // The creation order fixes the child indices read at the end: 0 for the iOS text,
                // 1 for the Android text, 2 for the title, and 3 for the icon added after the
                // loop.
                for (const char* name : {"SignInIOSText", "SignInAndroidText", "Title"}) {
                    SceneObject::Create(name, &box).AddComponent<Text>();
                }
                SceneObject::Create("IOSIcon", &box);  // not a text: left alone
                panel.SetActive(false);
                // The panel is put into the component through its type information, by field name.
                // The pointer handed over is untyped, so the cast holds only while these fields
                // are of type Ref<SceneObject>.
                const FieldInfo* info = init.GetTypeInfo().FindField(field);
                info->modify(OwnerPointer(init), [&](void* v) { *static_cast<Ref<SceneObject>*>(v) = &panel; });
            }
        });
        ASSERT_TRUE(Engine::Instance().Boot("Start"));
        Frames(1);
        std::vector<SceneObject*> boxes;
        // The boxes sit under panels that were switched off, so the walk has to include inactive
        // objects. For the same reason the checks below read ActiveSelf, the box child's own flag,
        // which an inactive parent does not change.
        SceneObject::VisitAll(true, [&](SceneObject& object) {
            if (object.Name() == "Box") boxes.push_back(&object);
            return true;
        });
        ASSERT_EQ(boxes.size(), 3u);
        for (SceneObject* box : boxes) {
            EXPECT_EQ(box->Child(0).ActiveSelf(), c.apple);   // SignInIOSText
            EXPECT_EQ(box->Child(1).ActiveSelf(), !c.apple);  // SignInAndroidText
            EXPECT_TRUE(box->Child(2).ActiveSelf());
            EXPECT_TRUE(box->Child(3).ActiveSelf());
        }
        EXPECT_EQ(AppControl::TargetFrameRate(), c.platform == PlatformKind::Desktop ? -1 : 60);
        // The rate outlives the engine reset at the top of the loop, so the 60 from a phone pass
        // must not be left for the desktop pass, which expects -1.
        AppControl::SetTargetFrameRate(-1);
    }
}

}  // namespace
}  // namespace tako::startuptest
