#pragma once

#include "app/HeadlessRunner.h"

namespace tako {

// The headless demo: plays every scene of the build list that ships a solution script
// (content/levels/solutions/<Scene>.script) and prints its progress; without any, it runs the first scene for a few
// seconds. Each level starts as from the main menu, with the saved records of the data directory (created when
// there are none), so the demo's progress only adds to the player's. With a rendering backend it writes two
// screenshots of each level into the data directory. Frames run through `presenter` when given (see
// HeadlessRunner). Returns a RunnerExit.
int RunDemo(const RunnerOptions& base, FramePresenter* presenter = nullptr);

}  // namespace tako
