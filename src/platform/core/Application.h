#pragma once

namespace tako {

class Application {
public:
    // At the end of the current frame: Destroyed() for every object of the loaded scenes, then the survivors;
    // then stored preferences are flushed. The run loop stops once Engine::HasQuit() is true.
    static void Quit();
    static bool IsQuitRequested();
};

}  // namespace tako
