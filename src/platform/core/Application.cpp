/*
 * Passes both calls to the engine's world, so no quit state is kept here.
 */
#include "platform/core/Application.h"

#include "platform/core/World.h"

namespace tako {

void Application::Quit() { Engine::Instance().GetWorld().RequestQuit(); }
bool Application::IsQuitRequested() { return Engine::Instance().GetWorld().QuitRequested(); }

}  // namespace tako
