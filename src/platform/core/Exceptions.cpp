/*
 * Turns caught exceptions into readable text, counts them on the engine and logs them as platform
 * errors. CallGuarded ends up here when game code throws.
 */
#include "platform/core/Exceptions.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/io/Log.h"

namespace tako {

namespace {
std::string Demangle(const char* name) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free. If it
    // fails, the raw name is returned.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}
}  // namespace

namespace detail {
void ThrowNullRef(const char* what) { throw NullReference(what); }
std::string DemangledName(const std::type_info& type) { return Demangle(type.name()); }
}  // namespace detail

std::string DescribeException(const std::exception_ptr& error) {
    if (!error) {
        return "no exception";
    }
    try {
        // An exception_ptr cannot be inspected directly, so it is thrown again and caught by type.
        // The reference keeps the dynamic type: a std::out_of_range holding "bad" gives
        // "std::out_of_range: bad".
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return Demangle(typeid(e).name()) + ": " + e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void ReportCaughtException(std::string_view where, const std::exception_ptr& error) {
    Engine::Instance().CountCaughtException();
    std::string text = DescribeException(error);
    if (!where.empty()) {
        text += " (in ";
        text += where;
        text += ")";
    }
    Log::PlatformError(text);
}

}  // namespace tako
