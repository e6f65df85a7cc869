#pragma once

namespace tako {

// Runner facts of the level flow: `expect queue-locked true|false`, `expect queue-length N`.
void RegisterLevelFacts();

// Runner facts of the characters: `expect node-under INSIDE|OUTSIDE PATH|none`, `expect steps N`.
void RegisterTakoFacts();

}  // namespace tako
