#pragma once

namespace tako {

// Runner facts of the level flow: `expect queue-locked true|false`, `expect queue-length N`.
void RegisterLevelFacts();

}  // namespace tako
