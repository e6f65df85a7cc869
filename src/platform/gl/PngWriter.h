#pragma once

#include <string>
#include <vector>

namespace tako {

// GL images start at the bottom row; PNG files at the top one.
std::vector<unsigned char> FlipRows(const std::vector<unsigned char>& rgba, int width, int height);

// Writes RGBA pixels (top row first) as a PNG file, creating missing parent folders. False with a reason.
bool WritePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height, std::string& error);

}  // namespace tako
