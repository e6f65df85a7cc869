#pragma once

namespace tako {

// The main menu's component types and the methods its buttons and animation events call.
void RegisterMenuTypes();

}  // namespace tako
