/*
 * Answers which kind of device and language the game runs with, and opens web pages that pass an
 * allowlist. Overrides, the cached platform kind, the allowlist and the opener live in one
 * process-wide state behind a mutex. For kind and language an override set in code wins, then the
 * configuration, then the build or the environment. An address must pass the shape check and match
 * an entry exactly before the opener sees it. The mutex is not recursive, so logging,
 * configuration reads and opening pages happen while it is not held.
 */
#include "platform/services/System.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "platform/io/PlatformConfig.h"
#include "platform/services/UrlAllowlistBuild.h"

namespace tako {

namespace {

constexpr std::string_view HttpsPrefix = "https://";

struct SystemState {
    std::mutex mutex;
    std::optional<PlatformKind> platform;
    // The kind the configuration names, worked out once per configuration generation: callers ask every frame.
    std::optional<std::uint64_t> configuredGeneration;
    PlatformKind configuredKind = PlatformKind::Desktop;
    std::optional<SystemLanguage> language;
    // Runs while State() is still constructing its static, so BuildUrlAllowlist must not call
    // State() itself: re-entering that initialisation is undefined behaviour.
    std::vector<std::string> allowlist = System::BuildUrlAllowlist();
    // Null until OpenUrl first needs one, and again after SetUrlOpener(nullptr).
    std::shared_ptr<IUrlOpener> opener;
};

// Built on the first call, which the language guarantees happens once even when several threads
// arrive together.
SystemState& State() {
    static SystemState state;
    return state;
}

// Editor is not among the results; it can come only from the configuration or SetPlatform.
PlatformKind BuildPlatform() {
#if defined(__ANDROID__)
    return PlatformKind::Android;
#elif defined(__EMSCRIPTEN__)
    return PlatformKind::Web;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    return PlatformKind::IOS;
#else
    return PlatformKind::Desktop;
#endif
}

// An https address with a host and nothing that could be mistaken for something else: no whitespace, no
// control characters, no quotes or backslashes.
bool IsWellFormedHttps(std::string_view url) {
    if (url.substr(0, HttpsPrefix.size()) != HttpsPrefix || url.size() == HttpsPrefix.size()) return false;
    for (const char c : url) {
        // Where char is signed, bytes from 0x80 up would be negative and fall under the 0x20 test;
        // the cast lets them through.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>') return false;
    }
    // The index is valid because the first check demanded at least one character after the prefix.
    // A delimiter in that place would mean an empty host.
    const char hostStart = url[HttpsPrefix.size()];
    return hostStart != '/' && hostStart != '?' && hostStart != '#' && hostStart != '@';
}

std::string EnvironmentLocale() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        std::string text(value);
        if (std::string_view(name) == "LANGUAGE") {
            // A priority list "zh_CN:en_US": the first entry that is not empty.
            std::size_t start = 0;
            std::string first;
            // For ":en_US:de" the first pass finds an empty entry and moves start to 1, the second
            // takes "en_US". With only ":" start reaches 1, the text's size, where substr still
            // gives an empty string, and the search goes on to LC_ALL.
            while (start <= text.size() && first.empty()) {
                const std::size_t end = text.find(':', start);
                first = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
                if (end == std::string::npos) break;
                start = end + 1;
            }
            if (first.empty()) continue;
            return first;
        }
        return text;
    }
    return {};
}

// Printable form of a refused address for the log: control characters escaped, length bounded.
std::string ForLog(std::string_view url) {
    std::string out;
    // The bound counts input bytes, not output: 200 control characters become 800 characters plus
    // the dots. A line feed is written as \x0a, so an address cannot start a new log line.
    for (const char c : url.substr(0, 200)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            static constexpr char Hex[] = "0123456789abcdef";
            out += "\\x";
            out += Hex[byte >> 4];
            out += Hex[byte & 0xf];
        } else {
            out += c;
        }
    }
    if (url.size() > 200) out += "...";
    return out;
}

}  // namespace

std::string_view PlatformKindName(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::Android: return "Android";
        case PlatformKind::IOS: return "IOS";
        case PlatformKind::Desktop: return "Desktop";
        case PlatformKind::Web: return "Web";
        case PlatformKind::Editor: return "Editor";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so compilers can
    // warn when a new kind is not handled.
    return "Desktop";
}

std::optional<PlatformKind> PlatformKindFromName(std::string_view name) {
    // A new kind must be added to this list by hand, or its name will not be recognised; no
    // compiler warning covers it.
    for (const PlatformKind kind : {PlatformKind::Android, PlatformKind::IOS, PlatformKind::Desktop,
                                    PlatformKind::Web, PlatformKind::Editor}) {
        const std::string_view text = PlatformKindName(kind);
        // Equal lengths also keep name[i] in range below. "ios" matches "IOS", while "iOS " with a
        // trailing space does not.
        if (text.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < text.size() && same; ++i) {
            same = std::tolower(static_cast<unsigned char>(text[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        }
        if (same) return kind;
    }
    return std::nullopt;
}

PlatformKind System::Platform() {
    // Taken before the configuration is read. If the configuration changes in between, the result
    // is stored under the older number and worked out again at the next call; the other order
    // could keep an outdated kind.
    const std::uint64_t generation = PlatformConfig::Generation();
    {
        std::lock_guard lock(State().mutex);
        if (State().platform) return *State().platform;
        // An empty optional equals no number, so the first call always goes on to work out the
        // kind.
        if (State().configuredGeneration == generation) return State().configuredKind;
    }
    PlatformKind kind = BuildPlatform();
    const std::string configured = PlatformConfig::Current().PlatformKindOverride;
    if (!configured.empty()) {
        if (const auto named = PlatformKindFromName(configured)) {
            kind = *named;
        } else {
            Log::PlatformWarning("Unknown platform kind in the configuration: " + ForLog(configured));
        }
    }
    std::lock_guard lock(State().mutex);
    // The fallback for an unknown name is stored too, so the warning is not repeated on later
    // calls of the same generation.
    State().configuredGeneration = generation;
    State().configuredKind = kind;
    return kind;
}

void System::SetPlatform(std::optional<PlatformKind> kind) {
    std::lock_guard lock(State().mutex);
    State().platform = kind;
}

SystemLanguage System::Language() {
    {
        std::lock_guard lock(State().mutex);
        if (State().language) return *State().language;
    }
    const std::string configured = PlatformConfig::Current().LanguageOverride;
    if (!configured.empty()) {
        // A language name is tried before a locale: "zh_TW" is no name and becomes
        // ChineseTraditional in the next step. Text that is neither falls through to the
        // environment.
        if (const auto language = SystemLanguageFromName(configured)) return *language;
        const SystemLanguage fromLocale = LanguageFromLocale(configured);
        if (fromLocale != SystemLanguage::Unknown) return fromLocale;
        Log::PlatformWarning("Unknown language in the configuration: " + ForLog(configured));
    }
    return LanguageFromLocale(EnvironmentLocale());
}

void System::SetLanguage(std::optional<SystemLanguage> language) {
    std::lock_guard lock(State().mutex);
    State().language = language;
}

bool System::IsUrlAllowed(std::string_view url) {
    if (!IsWellFormedHttps(url)) return false;
    std::lock_guard lock(State().mutex);
    for (const std::string& allowed : State().allowlist) {
        // Compares byte for byte, so a trailing slash or a different letter case makes another
        // address.
        if (allowed == url) return true;
    }
    return false;
}

bool System::OpenUrl(std::string_view url) {
    if (!IsUrlAllowed(url)) {
        Log::PlatformWarning("OpenUrl refused (not an allowed https address): " + ForLog(url));
        return false;
    }
    std::shared_ptr<IUrlOpener> opener;
    {
        std::lock_guard lock(State().mutex);
        if (!State().opener) State().opener = std::make_shared<DesktopUrlOpener>();
        // The copy keeps the opener alive if SetUrlOpener replaces it during Open, and calling
        // Open after the lock is released lets an opener use System without deadlock.
        opener = State().opener;
    }
    return opener->Open(std::string(url));
}

void System::SetUrlAllowlist(const std::vector<std::string>& urls) {
    std::vector<std::string> accepted;
    for (const std::string& url : urls) {
        if (IsWellFormedHttps(url)) {
            accepted.push_back(url);
        } else {
            Log::PlatformWarning("URL allowlist entry dropped (not a well-formed https address): " + ForLog(url));
        }
    }
    // Replaces the whole list at once, after the checks and warnings are done. An empty list makes
    // OpenUrl refuse every address.
    std::lock_guard lock(State().mutex);
    State().allowlist = std::move(accepted);
}

bool System::LoadUrlAllowlist(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    try {
        lines = Files::ReadLines(file, 1u << 20);
    } catch (const IoError& error) {
        Log::PlatformWarning(std::string("URL allowlist not loaded: ") + error.what());
        return false;
    }
    std::vector<std::string> urls;
    for (std::string& line : lines) {
        const std::size_t first = line.find_first_not_of(" \t");
        // Only a '#' that comes first after the indent marks a comment; later in the line it stays
        // part of the address.
        if (first == std::string::npos || line[first] == '#') continue;
        const std::size_t last = line.find_last_not_of(" \t");
        // For two spaces, "abc" and a tab, first is 2 and last is 4, so 4 - 2 + 1 = 3 characters
        // are kept.
        urls.push_back(line.substr(first, last - first + 1));
    }
    // True means the file was read, not that entries were accepted: a file of comments alone
    // leaves an empty allowlist.
    SetUrlAllowlist(urls);
    return true;
}

std::vector<std::string> System::UrlAllowlist() {
    std::lock_guard lock(State().mutex);
    return State().allowlist;
}

std::vector<std::string> System::BuildUrlAllowlist() {
    std::vector<std::string> urls;
    for (const char* url : BuildUrlAllowlistEntries) {
        // Null and malformed entries are left out without a warning, unlike in SetUrlAllowlist.
        if (url != nullptr && IsWellFormedHttps(url)) urls.emplace_back(url);
    }
    return urls;
}

void System::SetUrlOpener(std::shared_ptr<IUrlOpener> opener) {
    std::lock_guard lock(State().mutex);
    State().opener = std::move(opener);
}

}  // namespace tako
