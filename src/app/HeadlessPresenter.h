#pragma once

#include "platform/core/FramePresenter.h"

namespace tako {

// No window and no surface: every frame lasts the fixed frame time, input comes from the injector alone (the
// runner's script), nothing is shown and nothing waits.
class HeadlessPresenter final : public FramePresenter {
public:
    explicit HeadlessPresenter(double frameTime) : _frameTime(frameTime) {}

    void PollInput() override {}
    double FrameTime() override { return _frameTime; }
    void Present() override {}
    void Pace() override {}

private:
    double _frameTime;
};

}  // namespace tako
