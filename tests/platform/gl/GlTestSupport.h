#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PassImage.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Screen.h"
#include "platform/gl/GlRenderBackend.h"
#include "platform/sdl/SdlWindow.h"

namespace tako::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline bool Near(Rgb c, int r, int g, int b, int tolerance = 12) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

inline ::testing::AssertionResult IsColor(Rgb c, int r, int g, int b, int tolerance = 12) {
    if (Near(c, r, g, b, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << c.r << ", " << c.g << ", " << c.b << "), expected about (" << r
                                         << ", " << g << ", " << b << ")";
}

// A post pass on a camera's object: its image through `material`.
class MaterialPass : public Component {
    TAKO_COMPONENT(MaterialPass, Component)

public:
    void RenderImage(PassImage& source, PassImage& destination) override {
        Graphics::Blit(source, destination, material);
    }
    const Material* material = nullptr;
};

// One offscreen GL context for the whole test program (SDL's offscreen driver, EGL, Mesa's software
// renderer), the GL renderer installed, a fresh world and a small screen per test. Tests skip when no
// offscreen context can be made on this machine.
class GlTest : public ::testing::Test {
public:
    // Frees the shared context (at the end of the test program).
    static void ReleaseShared();

protected:
    static constexpr int Width = 320;
    static constexpr int Height = 180;

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    static GlRenderBackend& Backend() { return *Shared().backend; }
    // Draws one frame and reads the screen back.
    void Draw();
    // The pixel at (x, y) from the bottom-left corner of the last drawn frame.
    Rgb At(int x, int y) const;

    Material& NewMaterial(const std::string& shader, Color color);
    MeshRenderer& Shape(const char* name, const char* primitive, Vec3 position, Vec3 scale, Material& material,
                        Quat rotation = Quat::Identity());
    // A camera at the origin looking along +z (or as given), orthographic of half height `size`.
    static Camera& MakeCamera(Vec3 position = {}, Quat rotation = Quat::Identity(), float size = 5.0f,
                              Color background = Color{0.0f, 0.0f, 0.0f, 1.0f});

private:
    struct Context {
        std::unique_ptr<SdlWindow> window;
        std::unique_ptr<GlRenderBackend> backend;
        std::string error;
    };
    static Context& Shared();

    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<unsigned char> _pixels;
    int _width = 0;
    int _height = 0;
};

}  // namespace tako::test
