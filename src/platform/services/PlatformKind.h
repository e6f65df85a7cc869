#pragma once

#include <optional>
#include <string_view>

namespace tako {

// What kind of device the game runs on.
enum class PlatformKind { Android, IOS, Desktop, Web, Editor };

// "Android", "IOS", "Desktop", "Web", "Editor".
std::string_view PlatformKindName(PlatformKind kind);
// Case-insensitive inverse of PlatformKindName; none for anything else.
std::optional<PlatformKind> PlatformKindFromName(std::string_view name);

}  // namespace tako
