#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tako {

// The project's layer names (indices 0..31).
class LayerMask {
public:
    static constexpr int LayerCount = 32;

    // Index of a layer name, or -1.
    static int NameToLayer(std::string_view name);
    // "" for unnamed or out-of-range layers.
    static std::string LayerToName(int layer);
    // ORs 1 << index of every known name; unknown names are ignored.
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);
    template <class... Names>
    static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }

    // Replaces the table (index i named names[i]; empty names are unnamed; at most 32).
    static void SetLayerNames(std::vector<std::string> names);
    static void SetLayerName(int layer, std::string name);
    // The built-in table: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5, then the game's
    // layers from 8.
    static void ResetToDefaults();
    // Changes with every change of the table: masks looked up by name stay right while it is unchanged.
    static std::uint64_t TableVersion();
};

}  // namespace tako
