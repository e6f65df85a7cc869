#pragma once

namespace tako {

// Registers the camera component types and their execution order. Safe to call more than once.
void RegisterCameraTypes();

}  // namespace tako
