#pragma once

#include "ComponentTable.h"
#include "platform/content/ContentChecker.h"

namespace tako::levelc {

// Registers the platform's and every built game module's component types (what the game does at start-up).
void RegisterGameTypesForChecks();

// What this build of the game can load: registered types, and assets that resolve under the content root.
Catalog RegisteredCatalog();

// The game's content rules for the checker: level scenes carry the object tree, tags, layers, animator
// parameters and states the code looks up; the starting Tako stands on its start node and is shown at the
// start rotation. Scenes marked as placeholders in build.json are skipped.
void AddGameChecks();

// The build list against the fixed layout: InitScene at 0, six chapters of (opening, 6 levels, closing) at
// 1..48 with the levels named Level001..Level036, Credits at 49, MainMenu at 50; other scenes only after that.
ContentReport CheckBuildLayout();

// Everything at once, as the tools and tests run it: the platform's and the game's rules over every scene of the
// build list, and the build layout. Types must be registered first (RegisterGameTypesForChecks).
ContentReport CheckAllContent();

}  // namespace tako::levelc
