#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tako {

// One step of decoding: the code point at a byte offset and how many bytes it took. A sequence that is not
// well-formed UTF-8 (a stray continuation byte, an overlong form, a surrogate, a value above U+10FFFF, or one
// cut short) gives U+FFFD for its longest prefix that could have begun a valid sequence, at least one byte,
// so that decoding goes on with the next byte that could.
struct Utf8Step {
    char32_t codePoint = 0;
    std::size_t length = 0;
    bool valid = false;
};

Utf8Step DecodeUtf8At(std::string_view text, std::size_t offset);
// The whole text as code points, malformed sequences replaced as above.
std::u32string DecodeUtf8(std::string_view text);
bool IsValidUtf8(std::string_view text);
// Appends a code point; surrogates and values above U+10FFFF are written as U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);
std::string EncodeUtf8(std::u32string_view codePoints);

}  // namespace tako
