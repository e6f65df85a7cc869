#pragma once

namespace tako {

// Game time. Inside the fixed steps, Delta() is the fixed step and Now() the time of the current step.
class Time {
public:
    // Scaled time of this frame (the fixed step inside the fixed-step phase).
    static float Delta();
    static float FixedDelta();
    static void SetFixedDelta(float seconds);
    // Scaled seconds since start (sum of frame deltas); never reset by scene loads.
    static float Now();
    static double NowDouble();
    // Now() minus Now() at the active scene's activation.
    static float SinceSceneLoad();
    // Frames begun since start: 0 during the first scene's Created(), 1 in the first frame.
    static int FrameCount();
    static float Scale();
    static void SetScale(float scale);
    // Unscaled delta of this frame.
    static float UnscaledDelta();
    // True inside the fixed-step phase.
    static bool InFixedStep();
};

}  // namespace tako
