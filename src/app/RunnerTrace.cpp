/*
 * Writes trace lines as JSON to a stream that exists only if the constructor could open the file.
 * Both writers return at once without it, stamp the line through Header, and flush, so the file is
 * current after each call.
 */
#include "app/RunnerTrace.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>

#include "platform/core/Time.h"

namespace tako {

RunnerTrace::RunnerTrace(const std::string& path, bool append) {
    // Cleared so that the message cannot pick up an errno left by an earlier call.
    errno = 0;
    auto out = std::make_unique<std::ofstream>(path, append ? std::ios::app : std::ios::trunc);
    if (*out) {
        _out = std::move(out);
    } else {
        _error = "--trace: cannot write the trace file '" + path + "'" +
                 (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
    }
}

namespace {
nlohmann::ordered_json Header(const char* type) {
    nlohmann::ordered_json line;
    line["frame"] = Time::FrameCount();
    line["time"] = Time::NowDouble();
    line["type"] = type;
    return line;
}
}  // namespace

void RunnerTrace::Write(const char* type, Fields fields) {
    if (!_out) return;
    auto line = Header(type);
    for (const auto& field : fields) {
        // A field named frame, time or type would replace the stamp from Header.
        std::visit([&](const auto& v) { line[field.first] = v; }, field.second);
    }
    *_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    _out->flush();
}

void RunnerTrace::WriteRaw(const char* type, const std::string& jsonData) {
    if (!_out) return;
    auto line = Header(type);
    line["data"] = nlohmann::ordered_json::parse(jsonData, nullptr, false);
    *_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    _out->flush();
}

}  // namespace tako
