// tako_texttable: builds the shipped text table content/lang/refText.csv from its sources in
// content/lang/texts/, or checks that the shipped table is what they build.
// Exit code 0 when all is well, 1 on errors in the sources or a table that differs, 2 on bad usage.

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <optional>

#include "TextSources.h"
#include "platform/io/Files.h"

namespace fs = std::filesystem;
using namespace tako;
using namespace tako::texttable;

namespace {

// The 1-based number of the first line where two texts differ.
int FirstDifferentLine(const std::string& a, const std::string& b) {
    const std::vector<std::string> x = Files::SplitLines(a);
    const std::vector<std::string> y = Files::SplitLines(b);
    // When one text is the start of the other, the loop stops at the end of the shorter one and
    // the result is the line after it: 3 lines against the same 3 plus 2 more gives i = 3 and
    // returns 4. Equal texts also give one past their last line, so the caller compares first.
    std::size_t i = 0;
    while (i < x.size() && i < y.size() && x[i] == y[i]) ++i;
    return static_cast<int>(i) + 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Builds the game's text table from its per-language sources."};
    std::string content;
    bool verify = false;
    app.add_option("--content", content, "content folder (default: the one next to the executable or above it)");
    app.add_flag("--verify", verify, "check the sources and compare with the shipped table instead of writing it");
    // The macro returns from main by itself when parsing throws, which --help also does, so
    // nothing below runs then.
    CLI11_PARSE(app, argc, argv);

    const std::optional<fs::path> found = OpenContentFolder(content);
    if (!found) return 2;
    const fs::path& root = *found;

    try {
        const LoadResult loaded = LoadSources(root / SourceFolder);
        for (const SourceError& error : loaded.errors) std::cout << Describe(error) << "\n";
        // Checked after every error is printed but before anything is built, so faulty sources
        // can't replace the shipped table.
        if (!loaded.Ok()) {
            std::cout << loaded.errors.size() << " problem(s); " << TableFile << " is left as it was.\n";
            return 1;
        }
        const std::string table = BuildTable(loaded.sources);
        const fs::path target = root / TableFile;
        // A missing table counts as different; the existence test comes first so that the read is
        // skipped then.
        const bool same = Files::Exists(target) && Files::ReadAllText(target) == table;
        const std::string summary = std::to_string(loaded.sources.keys.size()) + " keys in " +
                                    std::to_string(loaded.sources.languages.size()) + " languages";
        // Both branches in here return, which keeps --verify from ever reaching the write below.
        if (verify) {
            if (!same) {
                std::cout << TableFile << " differs from its sources"
                          << (Files::Exists(target)
                                  ? " from line " + std::to_string(FirstDifferentLine(Files::ReadAllText(target), table))
                                  : std::string(" (it is missing)"))
                          << "; build the tako_texts target to rewrite it\n";
                return 1;
            }
            std::cout << TableFile << " matches its sources (" << summary << ")\n";
            return 0;
        }
        // An up-to-date table isn't rewritten, so its modification time stays as it was.
        if (!same) Files::WriteAllText(target, table);
        // The flag still holds the comparison from before the write, so false here means the table
        // was just written.
        std::cout << TableFile << (same ? " is up to date (" : " written (") << summary << ")\n";
    } catch (const std::exception& e) {
        std::cout << e.what() << "\n";
        return 1;
    }
    return 0;
}
