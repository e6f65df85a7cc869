/*
 * Writes trace records to a file as one JSON object per line. Write and WriteRaw both start from
 * the common header, add their own data and flush, and both return at once when no file was given.
 */
#include "app/RunnerTrace.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace tako {

RunnerTrace::RunnerTrace(const std::string& path) : _out(std::make_unique<std::ofstream>(path, std::ios::trunc)) {
  if (!*_out) throw std::runtime_error("cannot open trace file '" + path + "'");
}

namespace {
// The ordered JSON type keeps insertion order, so these three keys lead each line.
nlohmann::ordered_json Header(int frame, double time, const char* type) {
  nlohmann::ordered_json line;
  line["frame"] = frame;
  line["time"] = time;
  line["type"] = type;
  return line;
}
}  // namespace

void RunnerTrace::Write(int frame, double time, const char* type, Fields fields) {
  if (!_out) return;
  auto line = Header(frame, time, type);
  for (const auto& field : fields) {
    std::visit([&](const auto& v) { line[field.first] = v; }, field.second);
  }
  *_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // Flushing per record keeps earlier lines on disk if the run ends abruptly.
  _out->flush();
}

void RunnerTrace::WriteRaw(int frame, double time, const char* type, const std::string& jsonData) {
  if (!_out) return;
  auto line = Header(frame, time, type);
  line["data"] = nlohmann::ordered_json::parse(jsonData, nullptr, false);
  *_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  _out->flush();
}

}  // namespace tako
