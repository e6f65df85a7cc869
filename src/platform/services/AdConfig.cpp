/*
 * Gathers the advertising settings: ids and test user values from build constants, the application
 * key from the environment or a file it names. FromBuild then checks the formats and warns about
 * malformed values, but keeps them, so a returned config is not proof of valid ids.
 */
#include "platform/services/AdConfig.h"

#include <cstdlib>

#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "platform/services/AdBuildConfig.h"

namespace tako {

namespace {

// True for empty text; the validators below rely on their length checks to reject it.
bool AllOf(std::string_view text, bool (*accept)(char)) {
    for (const char c : text) {
        if (!accept(c)) return false;
    }
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsLowerHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); }

// A key file often ends in a newline, which would make a 32-character key 33 long and fail the
// check.
std::string Trimmed(std::string text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A non-empty variable wins over the file. With neither set, or the file unreadable, the key is
// empty.
std::string ReadKey() {
    if (const char* key = std::getenv("TAKO_AD_APP_KEY"); key != nullptr && *key != '\0') return Trimmed(key);
    const char* file = std::getenv("TAKO_AD_APP_KEY_FILE");
    if (file == nullptr || *file == '\0') return {};
    try {
        return Trimmed(Files::ReadAllText(file, 4096));
    } catch (const IoError& error) {
        // The path is configuration, not the secret: it may be shown.
        Log::PlatformWarning(std::string("Advertising key file not readable: ") + error.what());
        return {};
    }
}

}  // namespace

// The length is tested first because id[0] and substr(1) need at least one character. The 14 are
// the letter and 13 digits.
bool AdConfig::IsValidAppId(std::string_view id) {
    return id.size() == 14 && id[0] == 'a' && AllOf(id.substr(1), IsDigit);
}

// Uppercase digits are refused here, while placement ids accept both cases.
bool AdConfig::IsValidAppKey(std::string_view key) { return key.size() == 32 && AllOf(key, IsLowerHex); }

bool AdConfig::IsValidPlacementId(std::string_view id) {
    return id.size() == 14 && id[0] == 'b' && AllOf(id.substr(1), IsHex);
}

AdConfig AdConfig::FromBuild() {
    AdConfig config;
    config.appId = BuildAdAppId;
    config.rewardedPlacementId = BuildAdRewardedPlacement;
    config.interstitialPlacementId = BuildAdInterstitialPlacement;
    config.appKey = ReadKey();
    config.testUserId = BuildAdTestUserId;
    config.testUserExtraData = BuildAdTestUserExtraData;
    // Empty means not configured and passes without a warning.
    if (!config.appId.empty() && !IsValidAppId(config.appId)) {
        Log::PlatformWarning("Advertising application id is malformed (expected \"a\" and 13 digits)");
    }
    for (const std::string* id : {&config.rewardedPlacementId, &config.interstitialPlacementId}) {
        if (!id->empty() && !IsValidPlacementId(*id)) {
            Log::PlatformWarning("Advertising placement id is malformed (expected \"b\" and 13 hexadecimal digits)");
        }
    }
    // The message gives only the expected form, which keeps the key itself out of the log.
    if (!config.appKey.empty() && !IsValidAppKey(config.appKey)) {
        Log::PlatformWarning("Advertising application key is malformed (expected 32 lowercase hexadecimal characters)");
    }
    return config;
}

}  // namespace tako
