/*
 * Reads and sets the clock values kept by the World; nothing here advances them. Inside a fixed
 * step, the delta and the current time come from the fixed clock instead of the frame clock.
 */
#include "platform/core/Time.h"

#include "platform/core/World.h"
#include "platform/io/Log.h"

namespace tako {

namespace {
World& W() { return Engine::Instance().GetWorld(); }
}  // namespace

float Time::Delta() {
    const World& w = W();
    return w.inFixedStep ? w.fixedDelta : w.delta;  // a step covers FixedDelta of scaled time
}
float Time::FixedDelta() { return W().fixedDelta; }
void Time::SetFixedDelta(float seconds) {
    // The negated test also refuses NaN, which a plain seconds <= 0 would let through.
    if (!(seconds > 0.0f)) {
        Log::PlatformWarning("Time::SetFixedDelta needs a positive step; ignored");
        return;
    }
    W().fixedDelta = seconds;
}
float Time::Now() { return static_cast<float>(NowDouble()); }
double Time::NowDouble() {
    const World& w = W();
    return w.inFixedStep ? w.fixedNow : w.now;
}
// Subtracts in double and narrows last: past 65536 s, neighbouring floats are about 0.008 s apart.
float Time::SinceSceneLoad() { return static_cast<float>(NowDouble() - W().sceneStart); }
int Time::FrameCount() { return W().frameCount; }
float Time::Scale() { return W().timeScale; }
void Time::SetScale(float scale) { W().timeScale = scale < 0.0f ? 0.0f : scale; }
float Time::UnscaledDelta() { return W().unscaledDelta; }
bool Time::InFixedStep() { return W().inFixedStep; }

}  // namespace tako
