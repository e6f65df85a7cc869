#pragma once

#include "app/HeadlessRunner.h"

namespace tako {

// The headless demo: plays every scene of the build list that ships a solution script
// (content/levels/solutions/<Scene>.script) and prints its progress; without any, it runs the first scene for a few
// seconds. Returns a RunnerExit.
int RunDemo(const RunnerOptions& base);

}  // namespace tako
