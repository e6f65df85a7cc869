#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace tako {

// A texture whose pixels are replaced while the game runs (video frames): RGBA, 8 bits a channel, rows bottom
// first as GL reads them. Every new picture raises Version(); a backend keeps its storage while the size stays
// and uploads the pixels again only when the version changed.
class StreamingTexture final : public Texture {
public:
    StreamingTexture(std::string name, int width, int height);

    // Takes `pixels` (Width() x Height() x 4 bytes) as the new picture and hands the previous buffer back in
    // it, so that callers can reuse it for the next one without allocating.
    void SwapPixels(std::vector<std::uint8_t>& pixels);
    // Empty until the first SwapPixels.
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    std::uint64_t Version() const { return _version; }

private:
    std::vector<std::uint8_t> _pixels;
    std::uint64_t _version = 0;
};

}  // namespace tako
