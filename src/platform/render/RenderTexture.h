#pragma once

#include <string>

#include "platform/render/Texture.h"

namespace tako {

enum class RenderTextureFormat { ARGB32, ARGBHalf, Depth, RFloat };

// An off-screen image a camera can draw into and a shader can read. The owner keeps it (usually a
// unique_ptr); cameras and globals hold weak handles, so destroying it detaches it everywhere.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24, RenderTextureFormat format = RenderTextureFormat::ARGB32,
                  std::string name = "RenderTexture");

    int DepthBits() const { return _depthBits; }
    RenderTextureFormat Format() const { return _format; }

    // Backends allocate on first use; Create() asks for it early. Release() drops the backend's storage
    // (it is made again on the next use).
    void Create() { _created = true; }
    void Release() { _created = false; ++_generation; }
    bool IsCreated() const { return _created; }
    // Changes on every Release(), so a backend can drop its stale storage.
    int Generation() const { return _generation; }

    // Only while released: sizes below 1 are refused (platform warning).
    void Resize(int width, int height);

private:
    int _depthBits;
    RenderTextureFormat _format;
    bool _created = false;
    int _generation = 0;
};

}  // namespace tako
