#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tako {

// Dereference of a null Ref.
class NullReference : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// "TypeName: message" of an exception (type demangled); "unknown exception" for non-standard ones.
std::string DescribeException(const std::exception_ptr& error);

// Logs an exception the platform caught around game code (error level, platform source) and counts it, so a
// headless run with FailOnCaughtException reports failure. `where` names the call ("Update of Mover").
void ReportCaughtException(std::string_view where, const std::exception_ptr& error);

// Runs fn and reports anything it throws. Returns false when it threw.
template <class Fn>
bool CallGuarded(std::string_view where, Fn&& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        ReportCaughtException(where, std::current_exception());
        return false;
    }
}

}  // namespace tako
