#pragma once

#include <string>
#include <string_view>

namespace tako {

// The advertising identifiers of this build. The ids are build settings (CMake cache variables TAKO_AD_APP_ID,
// TAKO_AD_REWARDED_PLACEMENT, TAKO_AD_INTERSTITIAL_PLACEMENT). The application key is a secret and is never
// compiled in: it is read at start from $TAKO_AD_APP_KEY, or from the file named by $TAKO_AD_APP_KEY_FILE, and
// must never be logged or written anywhere.
struct AdConfig {
    std::string appId;                    // "a" and 13 decimal digits
    std::string rewardedPlacementId;      // "b" and 13 hexadecimal digits
    std::string interstitialPlacementId;  // "b" and 13 hexadecimal digits
    std::string appKey;                   // 32 lowercase hexadecimal characters, or empty when not configured
    // Extras of rewarded-video loads in a test build (TAKO_AD_TEST_USER_ID, TAKO_AD_TEST_USER_EXTRA_DATA);
    // empty in a release build, and then not sent.
    std::string testUserId;
    std::string testUserExtraData;

    // Malformed values give a platform warning (no value is shown: ids, placements and key are configuration that
    // is never logged) and are kept as they are.
    static AdConfig FromBuild();

    static bool IsValidAppId(std::string_view id);
    static bool IsValidAppKey(std::string_view key);
    static bool IsValidPlacementId(std::string_view id);
};

}  // namespace tako
