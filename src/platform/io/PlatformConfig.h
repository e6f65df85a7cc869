#pragma once

#include <cstdint>
#include <string>

namespace tako {

// Start-up settings of the platform. Empty fields mean "use the default". Plain data: the modules that use a
// field (files, resources, system services) interpret it.
struct PlatformConfig {
    std::string PersistentDir;         // writable data directory; else $TAKO_DATA_DIR, else the per-user data dir
    std::string ContentDir;            // content root; else $TAKO_CONTENT_DIR, else a "content" folder found nearby
    std::string LanguageOverride;      // language name, e.g. "ChineseSimplified"; empty: from the device locale
    std::string PlatformKindOverride;  // platform kind name, e.g. "Android"; empty: the build's own kind

    // The configuration in effect. Set it before the platform starts; tests set it per test.
    static PlatformConfig Current();
    static void Set(PlatformConfig config);
    // Changes with every Set(), so that users can cache what they derive from the configuration.
    static std::uint64_t Generation();
};

}  // namespace tako
