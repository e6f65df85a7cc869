#pragma once

namespace tako {

// Makes the start-up module's component types known to scene files.
void RegisterStartupTypes();

}  // namespace tako
