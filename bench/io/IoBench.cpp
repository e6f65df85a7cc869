// Costs of the io calls the game makes while playing: preference reads and writes, the per-frame flush
// check, a log line to a listener, and one atomic save.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>

#include <benchmark/benchmark.h>

#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "platform/io/PlatformConfig.h"
#include "platform/io/Prefs.h"

namespace {

using namespace tako;

// A fresh data directory for the whole run, removed at exit.
struct BenchData {
    std::filesystem::path dir;
    BenchData() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tako-io-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        PlatformConfig config;
        config.PersistentDir = pattern;
        PlatformConfig::Set(config);
        Prefs::Reload();
    }
    ~BenchData() {
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }
};

const std::filesystem::path& BenchDir() {
    static const BenchData data;
    return data.dir;
}

void PrefsGetInt(benchmark::State& state) {
    BenchDir();
    Prefs::SetInt("LastValue", 5);
    for (auto _ : state) benchmark::DoNotOptimize(Prefs::GetInt("LastValue", 0));
}
BENCHMARK(PrefsGetInt);

void PrefsFlushWhenClean(benchmark::State& state) {
    BenchDir();
    Prefs::Save();
    for (auto _ : state) Prefs::FlushIfDirty();
}
BENCHMARK(PrefsFlushWhenClean);

void PrefsSetAndFlush(benchmark::State& state) {
    BenchDir();
    int value = 0;
    for (auto _ : state) {
        Prefs::SetInt("LastValue", ++value);
        Prefs::FlushIfDirty();
    }
}
BENCHMARK(PrefsSetAndFlush)->Unit(benchmark::kMicrosecond);

void AtomicWrite(benchmark::State& state) {
    const std::filesystem::path file = BenchDir() / "PlayerData.json";
    const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
    for (auto _ : state) Files::WriteAllText(file, text);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AtomicWrite)->Arg(1 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

// A game warning with one listener (as with the headless trace) and the console off.
void LogToListener(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    int seen = 0;
    const LogListenerToken token = Log::AddListener([&](const LogEntry&) { ++seen; });
    for (auto _ : state) Log::Warning("PersistentGameData not created");
    Log::RemoveListener(token);
    Log::SetConsoleEnabled(true);
    benchmark::DoNotOptimize(seen);
}
BENCHMARK(LogToListener);

}  // namespace
