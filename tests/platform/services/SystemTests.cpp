/*
 * Checks the services that face the host: which language and platform kind are reported, which web
 * addresses may be opened, and how frame rate and background requests are kept. Language and
 * platform are decided in steps, first by a value set in code, then by PlatformConfig, then by the
 * environment or the desktop default. An address must be on a list before it reaches the opener,
 * which UrlTest replaces with a recording one. These settings are process-wide, so the fixtures
 * reset them after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/Log.h"
#include "platform/io/PlatformConfig.h"
#include "platform/services/AppControl.h"
#include "platform/services/System.h"

namespace tako {
namespace {

TEST(SystemLanguageTest, MapsLocaleStrings) {
    struct Case {
        const char* locale;
        SystemLanguage expected;
    };
    // The language code decides whatever separator follows it (_, -, . or @), except for zh, where
    // the script or region picks Simplified or Traditional and having neither gives plain Chinese.
    // nb and nn share Norwegian, sr and hr share SerboCroatian, and the old codes iw and in still
    // give Hebrew and Indonesian. A full name such as english is not a locale and gives Unknown.
    const Case cases[] = {
        {"en_US.UTF-8", SystemLanguage::English},
        {"de_DE", SystemLanguage::German},
        {"fr-CA", SystemLanguage::French},
        {"pt_BR.UTF-8", SystemLanguage::Portuguese},
        {"nb_NO", SystemLanguage::Norwegian},
        {"nn", SystemLanguage::Norwegian},
        {"sr@latin", SystemLanguage::SerboCroatian},
        {"hr_HR", SystemLanguage::SerboCroatian},
        {"iw_IL", SystemLanguage::Hebrew},
        {"in_ID", SystemLanguage::Indonesian},
        {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"ko_KR", SystemLanguage::Korean},
        {"th_TH", SystemLanguage::Thai},
        {"nl_NL", SystemLanguage::Dutch},
        {"zh", SystemLanguage::Chinese},
        {"zh.UTF-8", SystemLanguage::Chinese},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh-hans-HK", SystemLanguage::ChineseSimplified},  // the script decides over the region
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh_HK.Big5", SystemLanguage::ChineseTraditional},
        {"zh_MO", SystemLanguage::ChineseTraditional},
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"ZH_tw", SystemLanguage::ChineseTraditional},
        {"C", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
        {"english", SystemLanguage::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageFromLocale(c.locale), c.expected) << c.locale;
    }
}

TEST(SystemLanguageTest, NamesRoundTrip) {
    // Relies on the enumerators running from 0 without gaps and on Unknown being the last; one
    // added after Unknown would not be visited.
    for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
        const auto language = static_cast<SystemLanguage>(i);
        EXPECT_EQ(SystemLanguageFromName(SystemLanguageName(language)), language);
    }
    EXPECT_EQ(SystemLanguageFromName("chinesetraditional"), SystemLanguage::ChineseTraditional);
    // A name that matches nothing gives nullopt, which keeps it apart from Unknown, itself a name
    // that round-trips.
    EXPECT_EQ(SystemLanguageFromName("Klingon"), std::nullopt);
}

// Sets environment variables for one test and restores them afterwards.
class EnvironmentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : Names) {
            const char* value = std::getenv(name);
            // The value is copied into a string before unsetenv, since the pointer from getenv may
            // not survive a change to the environment. nullopt records a variable that was unset,
            // as opposed to one set to an empty string.
            _saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        // Overrides rank above the environment, so one left over would hide the variables a test
        // sets.
        System::SetLanguage(std::nullopt);
        System::SetPlatform(std::nullopt);
        PlatformConfig::Set({});
    }
    void TearDown() override {
        for (const auto& [name, value] : _saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        System::SetLanguage(std::nullopt);
        System::SetPlatform(std::nullopt);
        PlatformConfig::Set({});
    }

    // In order of precedence, highest first. LanguageFollowsEnvironmentPrecedence pairs its values
    // with these by index, so the two orders must match.
    static constexpr const char* Names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

using SystemEnvironmentTest = EnvironmentFixture;

TEST_F(SystemEnvironmentTest, LanguageFollowsEnvironmentPrecedence) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        SystemLanguage expected;
    };
    // The first four rows add one variable at a time, each outranking those before it: LANG,
    // LC_MESSAGES, LC_ALL, LANGUAGE. LANGUAGE holds a colon-separated list whose first usable
    // entry is taken, so zh_TW:en_US gives ChineseTraditional.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", SystemLanguage::German},
        {nullptr, nullptr, "fr_FR", "de_DE", SystemLanguage::French},
        {nullptr, "ja_JP", "fr_FR", "de_DE", SystemLanguage::Japanese},
        {"zh_TW:en_US", "ja_JP", "fr_FR", "de_DE", SystemLanguage::ChineseTraditional},
        {":ko_KR:en", nullptr, nullptr, "de_DE", SystemLanguage::Korean},   // empty first entry skipped
        {"", "", nullptr, "ru_RU", SystemLanguage::Russian},                 // empty variables skipped
        {nullptr, nullptr, nullptr, nullptr, SystemLanguage::Unknown},
        {nullptr, nullptr, nullptr, "C", SystemLanguage::Unknown},
    };
    for (const Case& c : cases) {
        const char* values[] = {c.language, c.lcAll, c.lcMessages, c.lang};
        // All four variables are set or unset for every row, so nothing carries over from the row
        // before. Language() has to give a new answer each time; a cached first result would fail
        // here.
        for (int i = 0; i < 4; ++i) {
            if (values[i]) {
                setenv(Names[i], values[i], 1);
            } else {
                unsetenv(Names[i]);
            }
        }
        EXPECT_EQ(System::Language(), c.expected) << (c.language ? c.language : "-") << " / " << (c.lang ? c.lang : "-");
    }
}

TEST_F(SystemEnvironmentTest, ConfigAndTestOverridesWinOverEnvironment) {
    setenv("LANG", "de_DE.UTF-8", 1);
    PlatformConfig config;
    config.LanguageOverride = "ChineseSimplified";
    PlatformConfig::Set(config);
    EXPECT_EQ(System::Language(), SystemLanguage::ChineseSimplified);
    config.LanguageOverride = "zh_HK";  // a locale works too
    PlatformConfig::Set(config);
    EXPECT_EQ(System::Language(), SystemLanguage::ChineseTraditional);
    // A language set in code outranks the config, which still says zh_HK.
    System::SetLanguage(SystemLanguage::Thai);
    EXPECT_EQ(System::Language(), SystemLanguage::Thai);
    System::SetLanguage(std::nullopt);

    LogCapture capture;
    // Elvish is neither a language name nor a known locale, so the config is passed over with one
    // warning and LANG decides.
    config.LanguageOverride = "Elvish";
    PlatformConfig::Set(config);
    EXPECT_EQ(System::Language(), SystemLanguage::German);  // falls back to the environment
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

TEST_F(SystemEnvironmentTest, PlatformKindIsDesktopUnlessConfiguredOrSet) {
    EXPECT_EQ(System::Platform(), PlatformKind::Desktop);
    PlatformConfig config;
    config.PlatformKindOverride = "android";
    PlatformConfig::Set(config);
    EXPECT_EQ(System::Platform(), PlatformKind::Android);
    System::SetPlatform(PlatformKind::IOS);
    EXPECT_EQ(System::Platform(), PlatformKind::IOS);
    System::SetPlatform(std::nullopt);
    config.PlatformKindOverride = "Phone";
    PlatformConfig::Set(config);
    // The capture starts after Set, so the one warning counted comes from the Platform() call that
    // reads the config.
    LogCapture capture;
    EXPECT_EQ(System::Platform(), PlatformKind::Desktop);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

// Puts a recording opener and a two-entry list in place, so no browser is started. The fixture
// keeps its own shared pointer to the opener to read back what was passed to it.
class UrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        _opener = std::make_shared<RecordingUrlOpener>();
        System::SetUrlOpener(_opener);
        System::SetUrlAllowlist({"https://studio.example/privacy", "https://publisher.example/terms?lang=en"});
    }
    void TearDown() override {
        System::SetUrlOpener(nullptr);
        System::SetUrlAllowlist(System::BuildUrlAllowlist());
    }
    std::shared_ptr<RecordingUrlOpener> _opener;
};

TEST_F(UrlTest, OpensOnlyExactAllowedHttpsAddresses) {
    struct Case {
        // A std::string and not a char pointer, because one case carries a NUL in the middle and
        // its full length must be kept.
        std::string url;
        bool opened;
    };
    // The whole text must equal a listed entry; letter case, slash, query and spaces are not
    // normalised first. In the NUL case the listed address is 30 characters long, so a length of
    // 32 takes in the NUL and the x after it; a comparison that stopped at the NUL would accept
    // it.
    const Case cases[] = {
        {"https://studio.example/privacy", true},
        {"https://publisher.example/terms?lang=en", true},
        {"http://studio.example/privacy", false},             // plain http
        {"HTTPS://studio.example/privacy", false},            // not the listed text
        {"https://studio.example/privacy/", false},           // trailing slash
        {"https://studio.example/privacy?x=1", false},        // extra query
        {"https://studio.example/privac", false},             // prefix of a listed address
        {"https://studio.example.evil.test/privacy", false},  // lookalike host
        {"https://studio.example@evil.test/privacy", false},  // user-info trick
        {" https://studio.example/privacy", false},           // leading space
        {"https://studio.example/privacy\n", false},          // control character
        {std::string("https://studio.example/privacy\0x", 32), false},  // embedded NUL
        {"https://publisher.example/terms?lang=de", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // A new capture per row ties the warning to its address: one when refused, none when
        // opened.
        LogCapture capture;
        EXPECT_EQ(System::OpenUrl(c.url), c.opened) << c.url;
        EXPECT_EQ(capture.Count(LogLevel::Warning), c.opened ? 0 : 1) << c.url;
    }
    EXPECT_EQ(_opener->Opened(),
              (std::vector<std::string>{"https://studio.example/privacy", "https://publisher.example/terms?lang=en"}));
}

TEST_F(UrlTest, AllowlistDropsEntriesThatAreNotHttps) {
    LogCapture capture;
    // One of the five entries stays and four are dropped with a warning each. An entry with the
    // right scheme still goes if it contains a space.
    System::SetUrlAllowlist({"http://plain.example/", "https://ok.example/a", "javascript:alert(1)",
                             "https://bad example/", "file:///etc/passwd"});
    EXPECT_EQ(System::UrlAllowlist(), std::vector<std::string>{"https://ok.example/a"});
    EXPECT_EQ(capture.Count(LogLevel::Warning), 4);
    EXPECT_FALSE(System::OpenUrl("http://plain.example/"));
    EXPECT_TRUE(_opener->Opened().empty());
}

TEST_F(UrlTest, AllowlistLoadsFromFile) {
    const auto dir = std::filesystem::temp_directory_path() / ("tako-url-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "urls.txt";
    // The temporary stream is closed at the end of the statement, so the file is complete when it
    // is loaded. The comment line, empty line, surrounding spaces and CRLF ending must not end up
    // in the entries.
    std::ofstream(file) << "# allowed pages\n\n  https://a.example/one  \r\nhttps://b.example/two\n";
    EXPECT_TRUE(System::LoadUrlAllowlist(file));
    EXPECT_EQ(System::UrlAllowlist(), (std::vector<std::string>{"https://a.example/one", "https://b.example/two"}));
    EXPECT_TRUE(System::OpenUrl("https://a.example/one"));
    EXPECT_FALSE(System::OpenUrl("https://studio.example/privacy"));  // replaced
    LogCapture capture;
    EXPECT_FALSE(System::LoadUrlAllowlist(dir / "missing.txt"));
    EXPECT_EQ(System::UrlAllowlist().size(), 2u);  // unchanged
    std::filesystem::remove_all(dir);
}

TEST(DesktopUrlOpenerTest, PassesTheAddressAsOneArgumentWithoutAShell) {
    const auto dir = std::filesystem::temp_directory_path() / ("tako-opener-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto script = dir / "opener.sh";
    const auto out = dir / "args.txt";
    // The script writes its argument count and first argument to args.tmp and then renames that to
    // args.txt, so the polling below does not find a half-written file.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << (dir / "args.tmp").string() << "\"\n"
                          << "mv \"" << (dir / "args.tmp").string() << "\" \"" << out.string() << "\"\n";
    // Running the script directly needs the execute bit, which a newly written file lacks.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // Would exist only if a shell had run the touch command inside the address.
    const auto marker = dir / "pwned";
    // Shell syntax in an (allowed) address must reach the opener as plain text.
    const std::string url = "https://a.example/p?q=1&x=$(touch " + marker.string() + ");echo `id`";
    DesktopUrlOpener opener(script.string());
    ASSERT_TRUE(opener.Open(url));
    // The script may still be running when Open returns, so wait for its output, at most 500 * 10
    // ms = 5 s plus overhead. If it never comes, both lines read as empty and the checks below
    // fail.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string count;
    std::string argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, url);
    EXPECT_FALSE(std::filesystem::exists(marker));

    LogCapture capture;
    EXPECT_FALSE(DesktopUrlOpener((dir / "missing-program").string()).Open("https://a.example/"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    std::filesystem::remove_all(dir);
}

TEST(AppControlTest, FrameRateAndBackgroundRequests) {
    EXPECT_FALSE(AppControl::IsEditorNotPlaying());
    AppControl::SetTargetFrameRate(60);
    EXPECT_EQ(AppControl::TargetFrameRate(), 60);
    // 0 is not kept as given: it reads back as -1.
    AppControl::SetTargetFrameRate(0);
    EXPECT_EQ(AppControl::TargetFrameRate(), -1);

    AppControl::SetBackgroundHandler(nullptr);
    // A request is counted even with no handler to act on it.
    AppControl::SendToBackground();
    EXPECT_EQ(AppControl::BackgroundRequests(), 1);
    int minimised = 0;
    AppControl::SetBackgroundHandler([&] { ++minimised; });
    AppControl::SendToBackground();
    AppControl::SendToBackground();
    EXPECT_EQ(minimised, 2);
    // 2 and not 3, because the count starts again when a handler is set.
    EXPECT_EQ(AppControl::BackgroundRequests(), 2);
    // The handler refers to the local minimised, so it must be removed before the test returns.
    AppControl::SetBackgroundHandler(nullptr);
}

}  // namespace
}  // namespace tako
