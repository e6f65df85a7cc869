#pragma once

namespace tako {

// What the frame loop needs of the kind of platform it runs on: a window, an offscreen surface or nothing at all
// (headless). Each frame the loop calls PollInput, FrameTime, Engine::Frame with that time, Present and Pace.
class FramePresenter {
public:
    virtual ~FramePresenter() = default;

    // Hands the platform's pending events to the input injector; a request to close asks Application to quit.
    virtual void PollInput() = 0;
    // Seconds of game time the coming frame advances by.
    virtual double FrameTime() = 0;
    // Shows the frame just run.
    virtual void Present() = 0;
    // Returns once the next frame is due.
    virtual void Pace() = 0;
};

}  // namespace tako
