#pragma once

#include "platform/core/EngineSystem.h"

namespace tako {

// Takes the input snapshot in the engine's input phase. Register once at start-up:
// Engine::Instance().AddSystem(InputSystem::Instance()).
class InputSystem final : public EngineSystem {
public:
    static InputSystem& Instance();

    void InputSnapshot() override;
};

}  // namespace tako
