/*
 * Turns a list of points into one line draw item and reports the box around them. The points are
 * either already in world space or local to the object, and both the bounds and the draw honour
 * that flag. The draw item borrows the point list instead of copying it, so the points must stay
 * unchanged until the frame's items have been used.
 */
#include "platform/render/LineRenderer.h"

#include "platform/render/DrawList.h"
#include "platform/render/Material.h"

namespace tako {

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return {};
    return _positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index < 0 || index >= PositionCount()) return;
    _positions[static_cast<std::size_t>(index)] = position;
}

Bounds LineRenderer::WorldBounds() const {
    // Without points there is nothing to enclose, so the base class answers.
    if (_positions.empty()) return Renderer::WorldBounds();
    const Mat4& m = GetTransform().LocalToWorld();
    auto world = [&](Vec3 p) { return _useWorldSpace ? p : m.MultiplyPoint3x4(p); };
    Bounds b = Bounds::FromMinMax(world(_positions.front()), world(_positions.front()));
    for (const Vec3& p : _positions) b.Encapsulate(world(p));
    return b;
}

void LineRenderer::AppendDraws(const CameraView&, std::vector<DrawItem>& out) const {
    // One point has no length to draw; two are the least that give a segment.
    if (_positions.size() < 2) return;
    DrawItem& item = out.emplace_back();
    FillDraw(item, 0);
    item.kind = DrawKind::Line;
    // With no material there is no queue to take over, so the line goes among the transparent
    // items.
    if (item.material == nullptr) item.renderQueue = Material::TransparentQueue;
    // World-space points must not be moved again by the object's own matrix.
    if (_useWorldSpace) item.localToWorld = Mat4::Identity();
    item.linePoints = &_positions;
    item.lineStartWidth = _startWidth;
    item.lineEndWidth = _endWidth;
    item.color = _startColor;
    item.lineEndColor = _endColor;
    item.lineLoop = _loop;
}

void LineRenderer::Fields(FieldList<LineRenderer>& f) {
    f.Add("positions", &LineRenderer::_positions)
        .Add("startWidth", &LineRenderer::_startWidth)
        .Add("endWidth", &LineRenderer::_endWidth)
        .Add("startColor", &LineRenderer::_startColor)
        .Add("endColor", &LineRenderer::_endColor)
        .Add("useWorldSpace", &LineRenderer::_useWorldSpace)
        .Add("loop", &LineRenderer::_loop);
}

}  // namespace tako
