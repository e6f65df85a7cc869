/*
 * Maps layer names to bit indices and back through one process-wide table of 32 names. Lookups
 * scan the table linearly, and the mask builders turn each name they find into a bit. Every setter
 * that changes the table also bumps a version counter, so callers that cache a mask can compare
 * versions and look it up again.
 */
#include "platform/core/LayerMask.h"

#include <array>
#include <cstdint>

#include "platform/io/Log.h"

namespace tako {

namespace {
std::array<std::string, LayerMask::LayerCount> DefaultTable() {
    std::array<std::string, LayerMask::LayerCount> t;
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    const char* game[] = {"Node", "InactiveNode", "WallLink", "Wall", "Friend",
                          "Obstacle", "SliderPlane", "CameraSliderPlane", "Player"};
    // Fills 8 ("Node") to 16 ("Player"); 3, 6, 7 and 17 to 31 stay empty, meaning unnamed.
    int index = 8;
    for (const char* name : game) {
        t[static_cast<std::size_t>(index++)] = name;
    }
    return t;
}

std::uint64_t gTableVersion = 1;

// Built on first call, so static initializers elsewhere can already look up names.
std::array<std::string, LayerMask::LayerCount>& Table() {
    static std::array<std::string, LayerMask::LayerCount> table = DefaultTable();
    return table;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this check an empty name would match the first
    // of them.
    if (name.empty()) {
        return -1;
    }
    const auto& t = Table();
    for (int i = 0; i < LayerCount; ++i) {
        // With duplicate names the lowest index wins.
        if (t[static_cast<std::size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LayerCount) {
        return {};
    }
    return Table()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) {
            // The unsigned shift keeps layer 31 well defined; its mask comes back as a negative
            // int. By default, "Water" and "UI" give 16 | 32 = 48.
            mask |= 1u << layer;
        }
    }
    return static_cast<int>(mask);
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    unsigned mask = 0;
    for (const std::string& name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) {
            mask |= 1u << layer;
        }
    }
    return static_cast<int>(mask);
}

void LayerMask::SetLayerNames(std::vector<std::string> names) {
    if (names.size() > static_cast<std::size_t>(LayerCount)) {
        Log::PlatformWarning("Layer table has more than 32 names; the rest are ignored");
        names.resize(LayerCount);
    }
    auto& t = Table();
    ++gTableVersion;
    // Clears old names first, so a shorter list leaves the remaining layers unnamed.
    t = {};
    for (std::size_t i = 0; i < names.size(); ++i) {
        t[i] = std::move(names[i]);
    }
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= LayerCount) {
        Log::PlatformWarning("Layer index out of range: " + std::to_string(layer));
        return;
    }
    Table()[static_cast<std::size_t>(layer)] = std::move(name);
    ++gTableVersion;
}

void LayerMask::ResetToDefaults() {
    Table() = DefaultTable();
    ++gTableVersion;
}

std::uint64_t LayerMask::TableVersion() { return gTableVersion; }

}  // namespace tako
