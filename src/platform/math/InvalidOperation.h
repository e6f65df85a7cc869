#pragma once

#include <stdexcept>

namespace tako {

// An operation called in a state that does not allow it (a programming error of the caller).
class InvalidOperation : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace tako
