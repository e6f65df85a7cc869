#include "platform/render/Texture.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"

namespace tako {

namespace {
std::uint32_t BigEndian32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) |
           std::uint32_t(b[at + 3]);
}
}  // namespace

std::unique_ptr<Texture> Texture::LoadPng(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    try {
        const std::string withoutExt = path.size() > 4 && path.ends_with(".png") ? path.substr(0, path.size() - 4) : path;
        const auto file = Resources::FindFile(withoutExt);
        if (!file) {
            Log::PlatformError("Texture: no image \"" + path + "\"");
            return nullptr;
        }
        bytes = Files::ReadAllBytes(*file);
    } catch (const std::exception& e) {
        Log::PlatformError("Texture: cannot read \"" + path + "\": " + e.what());
        return nullptr;
    }
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    if (bytes.size() < 24 || !std::equal(signature, signature + 8, bytes.begin()) || bytes[12] != 'I' ||
        bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') {
        Log::PlatformError("Texture: \"" + path + "\" is not a PNG image");
        return nullptr;
    }
    const std::uint32_t width = BigEndian32(bytes, 16);
    const std::uint32_t height = BigEndian32(bytes, 20);
    if (width == 0 || height == 0 || width > 65535 || height > 65535) {
        Log::PlatformError("Texture: \"" + path + "\" has an unusable size");
        return nullptr;
    }
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.ends_with(".png")) {
        name.resize(name.size() - 4);
    }
    return std::make_unique<Texture>(name, static_cast<int>(width), static_cast<int>(height), path);
}

}  // namespace tako
