#pragma once

// The start of every colour and motion test: a quiet log, an empty engine with no execution order, no input,
// a 1280x720 screen and the module's types registered.

#include "camera/CameraTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/render/Screen.h"

namespace tako::test {

inline void StartFreshCameraModule() {
    Log::SetConsoleEnabled(false);
    Engine::Instance().Reset();
    ExecutionOrder::Clear();
    Input::Reset();
    Screen::SetSize(1280, 720);
    RegisterCameraTypes();
}

}  // namespace tako::test
