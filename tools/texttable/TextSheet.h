#pragma once

#include <string>

#include "TextSources.h"

namespace tako::texttable {

// Draws one picture per language, "<folder>/<code>.png": every text of the table in its language's font at
// `fontSize`, each in a grey box as large as its fit class allows (a text that overflows shows outside
// its box), with the key above it. Drawn offscreen through the game's GL renderer and UI. False with the
// reason when no offscreen GL context can be made or a picture cannot be written.
bool DrawSheets(const TextSources& sources, int fontSize, const std::string& folder, std::string& error);

}  // namespace tako::texttable
