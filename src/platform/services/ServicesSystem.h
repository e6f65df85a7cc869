#pragma once

#include "platform/core/EngineSystem.h"

namespace tako {

// The services' part of the frame: the service callback queue is drained between frames (phase 0, before
// time advances); at clean-up the cloud service advances its automatic load timer by the frame time and
// writes its device copy when it changed; at quit the device copy is written.
class ServicesSystem final : public EngineSystem {
public:
    // Registers the process-wide instance with the engine once; later calls do nothing.
    static void Install();

    void ServiceCallbacks() override;
    void Cleanup() override;
    void Quit() override;
};

}  // namespace tako
