#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scenes.h"
#include "platform/io/Log.h"
#include "platform/io/PlatformConfig.h"
#include "platform/io/Resources.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"
#include "text/LocalisationManager.h"
#include "text/LocalisedText.h"
#include "text/TextTypes.h"

namespace tako {
namespace {

namespace fs = std::filesystem;

constexpr const char* SmallTable =
    "key,,en,ja,th\n"
    "font,,DejaVu Sans,Noto Sans CJK JP,Loma\n"
    "play,,Play,プレイ,เล่น\n"
    "title,,Chapter [ch_no][br]Start,第[ch_no]章[br]開始,บทที่ [ch_no][br]เริ่ม\n";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class LocalisationTest : public ::testing::Test {
protected:
    LocalisationTest() {
        Log::SetConsoleEnabled(false);
        RegisterTextTypes();
        Engine::Instance().Reset();
        fs::create_directories(Data());
        WriteTable(SmallTable);
        PlatformConfig config;
        config.PersistentDir = Data().string();
        PlatformConfig::Set(config);
    }
    ~LocalisationTest() override {
        Engine::Instance().Reset();
        Resources::Reset();
        Fonts::Clear();
        PlatformConfig::Set({});
        Log::SetConsoleEnabled(true);
    }

    fs::path Content() const { return _temp / "content"; }
    fs::path Data() const { return _temp / "data"; }
    void WriteTable(const std::string& text) {
        WriteFile(Content() / "lang/refText.csv", text);
        Resources::SetContentRoot(Content());
    }

    // A manager on its own object; `configure` may change its fields before it is created.
    template <class F = void (*)(LocalisationManager&)>
    LocalisationManager& MakeManager(F configure = [](LocalisationManager&) {}) {
        SceneObject& holder = SceneObject::Create("LocalisationManager");
        holder.SetActive(false);
        LocalisationManager& manager = holder.AddComponent<LocalisationManager>();
        configure(manager);
        holder.SetActive(true);
        return manager;
    }

    // A Text showing "authored" with a LocalisedText of `key`, created as a scene file creates it: with its
    // fields set.
    static Text& MakeText(const std::string& name, const std::string& key, SceneObject* parent = nullptr,
                          bool replaceOnAwake = true, bool replaceOnStart = false) {
        SceneObject& object = SceneObject::Create(name, parent, RectTransform::StaticTypeInfo());
        object.SetActive(false);
        Text& text = object.AddComponent<Text>();
        text.SetText("authored");
        LocalisedText& localised = object.AddComponent<LocalisedText>();
        localised.Key = key;
        localised.ReplaceOnAwake = replaceOnAwake;
        localised.ReplaceOnStart = replaceOnStart;
        object.SetActive(true);
        return text;
    }

    testing::TempDir _temp;
    LogCapture _log;
};

TEST_F(LocalisationTest, LoadsTheShippedTableAndWritesItsWorkingCopy) {
    LocalisationManager& manager = MakeManager();
    EXPECT_TRUE(manager.IsLoaded());
    EXPECT_EQ(LocalisationManager::Instance(), &manager);
    EXPECT_EQ(manager.Languages(), (std::vector<std::string>{"en", "ja", "th"}));
    EXPECT_EQ(ReadFile(Data() / "refText.csv"), SmallTable);
    EXPECT_EQ(manager.Owner().Scene(), Scenes::Survivors());
    EXPECT_EQ(_log.Count(LogLevel::Warning) + _log.Count(LogLevel::Error), 0);
}

TEST_F(LocalisationTest, SecondManagerDestroysItselfAndTheFirstSurvivesSceneLoads) {
    LocalisationManager& first = MakeManager();
    ASSERT_TRUE(first.LoadLanguage("ja"));
    Scenes::Register("Next", [] { SceneObject::Create("LocalisationManager").AddComponent<LocalisationManager>(); });
    Scenes::Load("Next");
    for (int i = 0; i < 4; ++i) Engine::Instance().Frame(1.0 / 60.0);
    Scenes::Unregister("Next");
    EXPECT_EQ(Scenes::Active().Name, "Next");
    EXPECT_EQ(LocalisationManager::Instance(), &first);
    EXPECT_EQ(FindAllOfType<LocalisationManager>(true).size(), 1u);
    EXPECT_EQ(first.GetLocalisedValue("play"), "プレイ");
}

TEST_F(LocalisationTest, LookupsFollowTheLoadedLanguage) {
    LocalisationManager& manager = MakeManager();
    // Before any language: the missing text, quietly.
    EXPECT_EQ(manager.GetLocalisedValue("play"), LocalisationManager::MISSING_TEXT);
    EXPECT_EQ(_log.Count(LogLevel::Warning), 0);

    EXPECT_TRUE(manager.LoadLanguage("th"));
    EXPECT_EQ(manager.GetLocalisedValue("play"), "เล่น");
    EXPECT_EQ(manager.GetLocalisedValue("title"), "บทที่ [ch_no]\nเริ่ม");
    EXPECT_EQ(manager.GetText("ja", "play"), "プレイ");

    // A language without a column keeps the current one.
    EXPECT_FALSE(manager.LoadLanguage("xx"));
    EXPECT_EQ(manager.CurrentLanguage(), "th");
    EXPECT_EQ(manager.GetLocalisedValue("play"), "เล่น");
    EXPECT_TRUE(_log.Contains(LogLevel::Warning,
                              "Language \"xx\" has no column in the text table; the texts stay in \"th\""));
}

TEST_F(LocalisationTest, MissingEntriesGiveTheKeyOrTheMissingTextAndAreLoggedOnce) {
    WriteTable(std::string(SmallTable) + "enOnly,,English\n");
    LocalisationManager& manager = MakeManager();
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "lang/refText.csv:5: key \"enOnly\" has no text in ja, th"));
    _log.Clear();
    ASSERT_TRUE(manager.LoadLanguage("ja"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(manager.GetText("ja", "enOnly"), "enOnly");
        EXPECT_EQ(manager.GetText("xx", "play"), "play");
        EXPECT_EQ(manager.GetLocalisedValue("nowhere"), LocalisationManager::MISSING_TEXT);
    }
    EXPECT_EQ(manager.GetText("en", "enOnly"), "English");
    std::vector<std::string> warnings;
    for (const LogEntry& e : _log.Entries()) {
        if (e.level == LogLevel::Warning) warnings.push_back(e.text);
    }
    EXPECT_EQ(warnings, (std::vector<std::string>{"Text table: no text for \"enOnly\" in \"ja\"",
                                                  "Text table: no text for \"play\" in \"xx\"",
                                                  "Text table: no text for \"nowhere\" in \"ja\""}));
}

TEST_F(LocalisationTest, BrokenRowsAreLoggedWithFileAndLineAndTheRestLoads) {
    WriteTable(
        "key,,en,ja\r\n"
        "font,,DejaVu Sans,Noto Sans CJK JP\r\n"
        "play,,Play,プレイ\r\n"
        "hello,,Hello, you,こんにちは\r\n"
        "play,,Again,また\r\n"
        "back,,Back,戻る\r\n");
    LocalisationManager& manager = MakeManager();
    ASSERT_TRUE(manager.LoadLanguage("ja"));
    EXPECT_EQ(manager.GetLocalisedValue("play"), "プレイ");
    EXPECT_EQ(manager.GetLocalisedValue("back"), "戻る");
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "lang/refText.csv:4: 5 cells where the header has 4 (a comma inside "
                                                 "a text? write [comma]); row skipped"));
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "lang/refText.csv:5: key \"play\" again (first on line 3); row skipped"));
    EXPECT_TRUE(_log.Contains(LogLevel::Info, "lang/refText.csv: CR LF line ends, read as LF"));
}

TEST_F(LocalisationTest, TableWithoutTheFallbackLanguageOrAnyLanguageIsReported) {
    WriteTable("key,,ja\nfont,,Noto Sans CJK JP\nplay,,プレイ\n");
    MakeManager();
    EXPECT_TRUE(_log.Contains(LogLevel::Warning, "lang/refText.csv: no column for \"en\", the language to fall back on"));

    Engine::Instance().Reset();
    _log.Clear();
    WriteTable("\n");
    LocalisationManager& empty = MakeManager();
    EXPECT_TRUE(empty.IsLoaded());
    EXPECT_TRUE(empty.Languages().empty());
    EXPECT_EQ(empty.GetLocalisedValue("play"), LocalisationManager::MISSING_TEXT);
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "Text table: no language, so no text can be shown"));
}

// The working copy is a convenience: a failed write leaves the game running on the shipped table.
TEST_F(LocalisationTest, FailedWorkingCopyWriteStillLoadsTheShippedTable) {
    fs::create_directories(Data() / "refText.csv");  // a folder where the file would go: no write can replace it
    LocalisationManager& manager = MakeManager();
    EXPECT_TRUE(manager.IsLoaded());
    ASSERT_TRUE(manager.LoadLanguage("ja"));
    EXPECT_EQ(manager.GetLocalisedValue("play"), "プレイ");
    EXPECT_TRUE(_log.ContainsFragment(LogLevel::Warning, "Text table: cannot write the working copy ("));
    EXPECT_TRUE(_log.ContainsFragment(LogLevel::Warning, "); the texts come from the shipped table"));
    EXPECT_EQ(_log.Count(LogLevel::Error), 0);
}

TEST_F(LocalisationTest, MissingShippedTableFallsBackOnAnEarlierWorkingCopy) {
    WriteFile(Data() / "refText.csv", SmallTable);
    fs::remove(Content() / "lang/refText.csv");
    Resources::SetContentRoot(Content());
    LocalisationManager& manager = MakeManager();
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "Text table \"lang/refText\" is missing from the content"));
    ASSERT_TRUE(manager.LoadLanguage("en"));
    EXPECT_EQ(manager.GetLocalisedValue("play"), "Play");

    Engine::Instance().Reset();
    fs::remove(Data() / "refText.csv");
    LocalisationManager& none = MakeManager();
    EXPECT_TRUE(none.IsLoaded());
    EXPECT_TRUE(none.Languages().empty());
}

TEST_F(LocalisationTest, FontsComeFromTheFontRowAndBundledFilesWin) {
    WriteTable("key,,en,ja,th\nfont,,DejaVu Sans,Noto Sans CJK JP\nplay,,Play,プレイ,เล่น\n");
    WriteFile(Content() / "typefaces/Noto Sans CJK JP.ttc", "not read here");
    Resources::SetContentRoot(Content());
    LocalisationManager& manager = MakeManager([](LocalisationManager& m) { m.fontPath = "typefaces"; });
    EXPECT_EQ(manager.GetFont(), LocalisationManager::MISSING_FONT);  // no language yet
    EXPECT_EQ(manager.GetFont("en"), "DejaVu Sans");
    EXPECT_EQ(manager.GetFont("th"), LocalisationManager::MISSING_FONT);  // the font row names none
    ASSERT_TRUE(manager.LoadLanguage("ja"));
    EXPECT_EQ(manager.GetFont(), "Noto Sans CJK JP");
    // The renderer draws that name from the bundled file; unbundled names stay installed families.
    EXPECT_EQ(Fonts::ContentFile("Noto Sans CJK JP"), Content() / "typefaces/Noto Sans CJK JP.ttc");
    EXPECT_EQ(Fonts::ContentFile("DejaVu Sans"), std::nullopt);
}

TEST_F(LocalisationTest, LocalisedTextShowsItsKeyInTheCurrentLanguageAndFont) {
    LocalisationManager& manager = MakeManager();
    ASSERT_TRUE(manager.LoadLanguage("ja"));
    Text& text = MakeText("Title", "title");
    EXPECT_EQ(text.GetText(), "第[ch_no]章\n開始");
    EXPECT_EQ(text.Font(), "Noto Sans CJK JP");
    EXPECT_EQ(text.GetComponent<LocalisedText>()->Value(), "第[ch_no]章\n開始");
}

// In one scene the manager is created before every text, wherever it stands in the hierarchy.
TEST_F(LocalisationTest, ManagerOfAFirstSceneIsThereForItsTexts) {
    Scenes::Register("First", [] {
        SceneObject& label = SceneObject::Create("Label", nullptr, RectTransform::StaticTypeInfo());
        label.AddComponent<Text>().SetText("authored");
        label.AddComponent<LocalisedText>().Key = "play";
        SceneObject::Create("LocalisationManager").AddComponent<LocalisationManager>();
    });
    ASSERT_TRUE(Engine::Instance().Boot("First"));
    Scenes::Unregister("First");
    const Text* text = SceneObject::Find("Label")->GetComponent<Text>();
    EXPECT_EQ(text->GetText(), LocalisationManager::MISSING_TEXT);  // fetched: no language is loaded yet
    EXPECT_EQ(text->Font(), LocalisationManager::MISSING_FONT);
}

TEST_F(LocalisationTest, ValueIsFetchedWhenCreatedButShownOnlyAtStart) {
    LocalisationManager& manager = MakeManager();
    ASSERT_TRUE(manager.LoadLanguage("en"));
    Text& text = MakeText("Label", "play", nullptr, false, true);
    EXPECT_EQ(text.GetComponent<LocalisedText>()->Value(), "Play");
    EXPECT_EQ(text.GetText(), "authored");
    Engine::Instance().Frame(1.0 / 60.0);  // started
    EXPECT_EQ(text.GetText(), "Play");

    // Once it shows fetched texts, a language change reaches it too.
    ASSERT_TRUE(manager.LoadLanguage("ja"));
    manager.UpdateAllText();
    EXPECT_EQ(text.GetText(), "プレイ");
}

TEST_F(LocalisationTest, UpdateAllTextSwitchesEveryTextShownOrHidden) {
    LocalisationManager& manager = MakeManager();
    ASSERT_TRUE(manager.LoadLanguage("en"));
    Text& shown = MakeText("Shown", "play");
    SceneObject& panel = SceneObject::Create("HiddenPanel", nullptr, RectTransform::StaticTypeInfo());
    Text& hidden = MakeText("Hidden", "title", &panel);
    panel.SetActive(false);
    Engine::Instance().Frame(1.0 / 60.0);
    ASSERT_EQ(shown.GetText(), "Play");

    ASSERT_TRUE(manager.LoadLanguage("th"));
    manager.UpdateAllText();
    EXPECT_EQ(shown.GetText(), "เล่น");
    EXPECT_EQ(shown.Font(), "Loma");
    EXPECT_EQ(hidden.GetText(), "บทที่ [ch_no]\nเริ่ม");
    EXPECT_EQ(hidden.Font(), "Loma");
}

TEST_F(LocalisationTest, LocalisedTextWithoutAManagerKeepsItsAuthoredText) {
    Text& text = MakeText("Lonely", "play");
    Engine::Instance().Frame(1.0 / 60.0);
    EXPECT_EQ(text.GetText(), "authored");
    EXPECT_EQ(_log.Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace tako
