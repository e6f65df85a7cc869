#pragma once

#include <memory>
#include <string>

#include "platform/core/Asset.h"

namespace tako {

// A picture the renderer can sample: a content image (by resource path) or a render texture. Pixels are the
// backend's business; the platform knows the size.
class Texture : public Asset {
public:
    Texture(std::string name, int width, int height, std::string path = {})
        : Asset(std::move(name), std::move(path)), _width(width), _height(height) {}

    int Width() const { return _width; }
    int Height() const { return _height; }

    // A content image: reads the size from the file's header (PNG). Null after a platform error when the
    // file is missing or not a PNG.
    static std::unique_ptr<Texture> LoadPng(const std::string& path);

protected:
    void SetSize(int width, int height) {
        _width = width;
        _height = height;
    }

private:
    int _width;
    int _height;
};

}  // namespace tako
