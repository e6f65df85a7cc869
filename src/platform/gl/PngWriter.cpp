/*
 * Flips pixel rows and writes RGBA pixels to PNG files. It also compiles the stb reader and writer
 * implementations, so those two macros must not be defined in another source file, or the linker
 * finds duplicate symbols.
 */
#include "platform/gl/PngWriter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace tako {

// Needs at least width * 4 * height bytes in rgba. With height 3, output rows 0, 1, 2 come from
// input rows 2, 1, 0.
std::vector<unsigned char> FlipRows(const std::vector<unsigned char>& rgba, int width, int height) {
    std::vector<unsigned char> out(rgba.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::memcpy(out.data() + static_cast<std::size_t>(y) * row,
                    rgba.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
    }
    return out;
}

bool WritePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "no pixels to write";
        return false;
    }
    const std::filesystem::path file(path);
    // A bare file name has no parent, so there is no folder to create.
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            error = "cannot create " + file.parent_path().string() + ": " + ec.message();
            return false;
        }
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace tako
