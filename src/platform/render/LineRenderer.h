/*
 * Declares a renderer whose geometry is a plain point list edited through setters, with a width
 * and colour for each end. The setters only store values; bounds and draws are worked out from
 * them when asked for, so no rebuild call is needed after a change.
 */
#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vec3.h"
#include "platform/render/Renderer.h"

namespace tako {

// A strip through points, its width and colour running from the start values to the end values.
class LineRenderer : public Renderer {
    TAKO_COMPONENT(LineRenderer, Renderer)

public:
    int PositionCount() const { return static_cast<int>(_positions.size()); }
    // Growing keeps the existing points and adds default ones at the end; shrinking drops the last
    // ones. A negative count acts as 0.
    void SetPositionCount(int count) { _positions.resize(static_cast<std::size_t>(count < 0 ? 0 : count)); }
    // An out-of-range index gives a default Vec3.
    Vec3 GetPosition(int index) const;
    // Out-of-range indices are ignored.
    void SetPosition(int index, Vec3 position);
    void SetPositions(std::vector<Vec3> positions) { _positions = std::move(positions); }
    // A view of the live list: later edits show through it.
    const std::vector<Vec3>& Positions() const { return _positions; }

    float StartWidth() const { return _startWidth; }
    float EndWidth() const { return _endWidth; }
    void SetWidth(float start, float end) {
        _startWidth = start;
        _endWidth = end;
    }
    Color StartColor() const { return _startColor; }
    Color EndColor() const { return _endColor; }
    void SetColors(Color start, Color end) {
        _startColor = start;
        _endColor = end;
    }
    bool UseWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) { _useWorldSpace = world; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    Bounds WorldBounds() const override;
    void AppendDraws(const CameraView& view, std::vector<DrawItem>& out) const override;

    static void Fields(FieldList<LineRenderer>& f);

private:
    // Draw items hold a pointer to this vector, so it must outlive them.
    std::vector<Vec3> _positions;
    float _startWidth = 1.0f;
    float _endWidth = 1.0f;
    Color _startColor = Color::White();
    Color _endColor = Color::White();
    // True means the points ignore the object's transform.
    bool _useWorldSpace = true;
    bool _loop = false;
};

}  // namespace tako
