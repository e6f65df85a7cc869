#pragma once

namespace tako {

// Makes the localisation components, their execution order and their methods callable by name known to the
// platform.
void RegisterTextTypes();

}  // namespace tako
