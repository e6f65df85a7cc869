/*
 * Makes a Texture from a PNG file by reading only its first 24 bytes, enough to check the format
 * and learn the size. Each failure logs an error and returns null.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/io/Log.h"
#include "platform/io/Resources.h"

namespace tako {

namespace {
// Needs four bytes from `at` on, most significant first: 00 00 01 00 gives 256.
std::uint32_t BigEndian32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) |
           std::uint32_t(b[at + 3]);
}
}  // namespace

std::unique_ptr<Texture> Texture::LoadPng(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    try {
        const std::filesystem::path file = Resources::ContentPath(path);
        if (!std::filesystem::is_regular_file(file)) {
            Log::PlatformError("Texture: no image \"" + path + "\"");
            return nullptr;
        }
        // The header is all the platform needs; the backend reads the pixels.
        std::ifstream in(file, std::ios::binary);
        bytes.resize(24);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Cut down to what was really read, so a short or unopened file fails the length check
        // below.
        bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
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
    // The signature takes bytes 0-7, the chunk length 8-11 and "IHDR" 12-15, which puts the width
    // at 16 and the height at 20.
    const std::uint32_t width = BigEndian32(bytes, 16);
    const std::uint32_t height = BigEndian32(bytes, 20);
    // The upper limit also keeps both values within int for the casts below.
    if (width == 0 || height == 0 || width > 65535 || height > 65535) {
        Log::PlatformError("Texture: \"" + path + "\" has an unusable size");
        return nullptr;
    }
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The match is case-sensitive: "ui/star.png" is named "star", but "ui/star.PNG" keeps its
    // ending.
    if (name.ends_with(".png")) {
        name.resize(name.size() - 4);
    }
    return std::make_unique<Texture>(name, static_cast<int>(width), static_cast<int>(height), path);
}

}  // namespace tako
