#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/PlatformKind.h"
#include "platform/services/SystemLanguage.h"
#include "platform/services/UrlOpener.h"

namespace tako {

// Device facts and the web page opener.
class System {
public:
    // The build's own kind (Desktop on desktop builds), unless PlatformConfig::PlatformKindOverride names another
    // or a test has set one.
    static PlatformKind Platform();
    // Test override; none restores the configured kind.
    static void SetPlatform(std::optional<PlatformKind> kind);

    // PlatformConfig::LanguageOverride (a SystemLanguage name, or a locale such as "zh_TW") when set, else the
    // first of $LANGUAGE (first entry), $LC_ALL, $LC_MESSAGES, $LANG that is set and not empty.
    static SystemLanguage Language();
    // Test override; none restores the configured or environment language.
    static void SetLanguage(std::optional<SystemLanguage> language);

    // Opens a web page, but only an address on the allowlist: exact match, "https://" only. Anything else is
    // refused with a platform warning and false.
    static bool OpenUrl(std::string_view url);
    static bool IsUrlAllowed(std::string_view url);

    // The allowlist starts as the build's list (CMake cache variable TAKO_URL_ALLOWLIST). Replacing it drops
    // entries that are not well-formed https addresses (each with a platform warning).
    static void SetUrlAllowlist(const std::vector<std::string>& urls);
    // One address per line; blank lines and lines starting with '#' are skipped. False (allowlist unchanged)
    // when the file cannot be read.
    static bool LoadUrlAllowlist(const std::filesystem::path& file);
    static std::vector<std::string> UrlAllowlist();
    static std::vector<std::string> BuildUrlAllowlist();

    // Who opens allowed addresses: the desktop opener by default; tests and headless runs set a recording one.
    // Null restores the default.
    static void SetUrlOpener(std::shared_ptr<IUrlOpener> opener);
};

}  // namespace tako
