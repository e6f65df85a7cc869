#pragma once

#include <string>
#include <string_view>

namespace tako {

// The text with every `placeholder` ("[n]", "[time]", "[ch_no]") replaced by `value`.
std::string ReplacePlaceholder(std::string text, std::string_view placeholder, std::string_view value);

}  // namespace tako
