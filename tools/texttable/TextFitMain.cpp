// tako_textfit: sets every text of the table with the game's fonts and text layout and reports texts that
// would not show right (missing font or characters, too wide, too many lines). With --png it also draws one
// sheet per language through the game's GL renderer (offscreen) to look at: each text in a box of its room.
// Exit code 0 when every text fits, 1 when one does not (or the sources are broken), 2 on bad usage.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>

#include "TextFit.h"
#include "TextSheet.h"
#include "TextSources.h"

namespace fs = std::filesystem;
using namespace tako;
using namespace tako::texttable;

namespace {

// Per key, the language whose text needs the most room, and how much of its room that is.
void PrintReport(const TextSources& sources, TextFitter& fitter) {
    std::cout << "key, fit class, widest language: width / room (lines / allowed)\n";
    for (const KeyInfo& key : sources.keys) {
        const FitClass& fit = sources.FitOf(key);
        const Language* widest = nullptr;
        TextMeasure most;
        for (const Language& language : sources.languages) {
            const TextMeasure m = fitter.Measure(language, key, fit);
            if (widest == nullptr || m.lines > most.lines || (m.lines == most.lines && m.widestLineEm > most.widestLineEm)) {
                widest = &language;
                most = m;
            }
        }
        std::printf("%-32s %-6s %-8s %5.2f / %5.2f em (%d / %d)\n", key.key.c_str(), fit.name.c_str(),
                    widest->code.c_str(), static_cast<double>(most.widestLineEm), static_cast<double>(fit.widthEm),
                    most.lines, fit.lines);
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Checks that every text of the game's text table shows right in its language's font."};
    std::string content;
    std::string png;
    int size = 24;
    bool report = false;
    app.add_option("--content", content, "content folder (default: the one next to the executable or above it)");
    app.add_option("--size", size, "font size in pixels to measure and draw at")->check(CLI::Range(8, 96));
    app.add_flag("--report", report, "list, per key, the language that needs the most room");
    app.add_option("--png", png, "draw one sheet per language into this folder (needs an offscreen GL context)");
    CLI11_PARSE(app, argc, argv);

    const std::optional<fs::path> found = OpenContentFolder(content);
    if (!found) return 2;
    const fs::path& root = *found;

    const LoadResult loaded = LoadSources(root / SourceFolder);
    for (const SourceError& error : loaded.errors) std::cout << Describe(error) << "\n";
    if (!loaded.Ok()) return 1;

    std::vector<FitProblem> problems;
    {
        TextFitter fitter(size);
        problems = fitter.Check(loaded.sources);
        for (const FitProblem& p : problems) {
            std::cout << p.language << (p.key.empty() ? "" : " " + p.key) << ": " << p.why << "\n";
        }
        if (report) PrintReport(loaded.sources, fitter);
    }
    if (!png.empty()) {
        std::string error;
        if (!DrawSheets(loaded.sources, size, png, error)) {
            std::cout << error << "\n";
            return 1;
        }
        std::cout << "sheets written to " << png << "\n";
    }
    if (!problems.empty()) {
        std::cout << problems.size() << " text(s) would not show right.\n";
        return 1;
    }
    std::cout << "Every text of " << loaded.sources.languages.size() << " languages fits (" << loaded.sources.keys.size()
              << " keys at " << size << " px).\n";
    return 0;
}
