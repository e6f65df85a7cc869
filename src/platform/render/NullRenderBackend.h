#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/render/IRenderBackend.h"
#include "platform/render/ShaderProperties.h"

namespace tako {

class SceneObject;

// What one draw would have shown.
struct RecordedDraw {
    std::string object;  // path of the renderer's object, "Root/Child"
    DrawKind kind = DrawKind::Mesh;
    std::string mesh;  // mesh name ("Cube" for the primitive)
    int subMesh = 0;
    int slot = 0;
    std::string material;  // material name, empty without one
    Color color;           // DrawItem::DrawColor(): "_Color" after the property blocks
    ShaderProperties properties;  // material values with the blocks laid over them
    std::string sprite;
    int particleCount = 0;
    int renderQueue = 0;
    int sortingOrder = 0;
};

struct RecordedCamera {
    std::string camera;  // path of the camera's object
    std::string target;  // PassImage label
    std::vector<RecordedDraw> draws;
};

struct RecordedBlit {
    std::string source;       // PassImage labels
    std::string destination;
    std::string material;     // empty for a plain copy
    std::string shader;       // the material's shader, empty for a plain copy
    ShaderProperties properties;  // the material's values at the time of the blit
};

struct RecordedFrame {
    int frame = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<RecordedCamera> cameras;
    std::vector<RecordedBlit> blits;
};

// Draws nothing; with recording on it keeps what every frame would have drawn (the last MaxFrames frames)
// for tests and headless checks. Screenshots fail with "no pixels".
class NullRenderBackend final : public IRenderBackend {
public:
    static constexpr std::size_t MaxFrames = 256;
    static constexpr const char* NoPixelsMessage = "no pixels: the null render backend draws nothing";

    void SetRecording(bool recording) { _recording = recording; }
    bool Recording() const { return _recording; }
    const std::vector<RecordedFrame>& Frames() const { return _frames; }
    // Null before the first recorded frame.
    const RecordedFrame* LastFrame() const { return _frames.empty() ? nullptr : &_frames.back(); }
    void ClearRecording() { _frames.clear(); }

    bool WantsFrames() const override { return _recording; }
    bool DrawsPixels() const override { return false; }
    void BeginFrame(const FrameInfo& frame) override;
    void DrawCamera(const CameraView& view, const PassImage& target) override;
    void Blit(const PassImage& source, const PassImage& destination, const Material* material) override;
    ScreenshotResult SaveScreenshot(const std::string& path) override;
    void EndFrame() override {}

    // "Root/Child/Object".
    static std::string ObjectPath(const SceneObject& object);

private:
    bool _recording = false;
    std::vector<RecordedFrame> _frames;
};

}  // namespace tako
