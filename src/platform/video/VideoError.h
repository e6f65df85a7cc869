#pragma once

#include <stdexcept>

namespace tako {

// A clip that cannot be played: a missing or unreadable file, a container that is not WebM, a codec the
// player does not decode, or frame data that does not decode. The text says which, for one log line.
class VideoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tako
