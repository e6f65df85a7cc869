// tako_levelc: compiles the level descriptions under content/levels/ into level scenes under content/scenes/,
// or checks that the checked-in scenes match them, proves each level finishable by playing it headless (fewest
// steps against the target, the stored solution to the end), and runs the content checker with the game's rules.
// Exit code 0 when everything is fine, 1 on level errors, differences or content problems, 2 on bad usage.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "../contentcheck/PlatformChecks.h"
#include "GameContent.h"
#include "LevelCompiler.h"
#include "LevelSolver.h"
#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "platform/content/JsonSceneSource.h"
#include "platform/core/Scenes.h"
#include "platform/io/Resources.h"

namespace fs = std::filesystem;
using namespace tako;
using namespace tako::levelc;

namespace {

std::string NodeText(const LevelNode& n) { return AddressText({n.world, n.cell, n.face, 0}); }

// The live nodes with their screen position, and the other world's node at the same screen point.
void PrintNodes(const CompiledLevel& level) {
    std::cout << level.name << ":\n";
    for (const WorldGeometry* g : {&level.outside, &level.inside}) {
        // Each world is held against the other, so a meeting is printed twice, once under either
        // node.
        const WorldGeometry& other = g == &level.outside ? level.inside : level.outside;
        for (const LevelNode& n : g->nodes) {
            if (!n.live) continue;
            std::cout << "  " << NodeText(n) << "  " << n.surface << (n.surface == "CORNER" ? " " + n.cornerType : "")
                      << "  screen (" << ViewFrame::ScreenX(n.position) << ", " << ViewFrame::ScreenY(n.position) << ")";
            for (const LevelNode& m : other.nodes) {
                const float dx = ViewFrame::ScreenX(m.position) - ViewFrame::ScreenX(n.position);
                const float dy = ViewFrame::ScreenY(m.position) - ViewFrame::ScreenY(n.position);
                // Compares the squared distance with 1, so live nodes less than one screen unit
                // apart meet: offsets of 0.6 and 0.7 give 0.85 and count, 0.8 and 0.7 give 1.13
                // and do not.
                if (m.live && dx * dx + dy * dy < 1.0f) std::cout << "  meets " << NodeText(m);
            }
            std::cout << "\n";
        }
    }
}

}  // namespace

// Runs the stages in a fixed order: options, content folder, type registration and build list,
// then the levels, then the optional content check. A level's failure sets status to 1 and the
// loop goes on, so one run can report several; later stages do not set status back to 0.
int main(int argc, char** argv) {
    CLI::App app{"Compiles level descriptions into level scenes and checks the game's content."};
    std::string content;
    std::string out;
    bool verify = false;
    bool check = false;
    bool quiet = false;
    bool nodes = false;
    std::vector<std::string> files;
    app.add_option("--content", content, "content folder (default: the one next to the executable or above it)");
    app.add_option("--out", out, "where the scenes go (default: <content>/scenes)");
    app.add_flag("--verify", verify, "compare with the existing scenes instead of writing them");
    app.add_flag("--check", check, "afterwards check every scene of build.json with the game's rules");
    app.add_flag("--quiet", quiet, "do not list the game pieces left out");
    app.add_flag("--nodes", nodes, "list every level's live nodes and where the two worlds meet on screen");
    app.add_option("files", files, "level files (default: every content/levels/*.level)");
    // The macro returns from main by itself on a parse error or a help request, with the exit code
    // CLI11 chooses.
    CLI11_PARSE(app, argc, argv);

    Log::SetConsoleEnabled(false);
    fs::path root;
    try {
        // Must come before ContentRoot() is read, since the input paths below are built from root.
        if (!content.empty()) Resources::SetContentRoot(content);
        root = Resources::ContentRoot();
        if (files.empty()) {
            for (const auto& entry : fs::directory_iterator(root / "levels")) {
                if (entry.path().extension() == ".level") files.push_back(entry.path().string());
            }
            // directory_iterator gives no particular order; sorting makes the report come out the
            // same from run to run. Files named on the command line keep their order.
            std::sort(files.begin(), files.end());
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    const fs::path outDir = out.empty() ? root / "scenes" : fs::path(out);

    // LevelPlay needs the platform and the game's types registered before it is constructed, which
    // ProveLevel does for each level that compiles.
    RegisterGameTypesForChecks();
    JsonSceneSource::Install();
    if (!Scenes::LoadBuildList(root / "build.json")) {
        std::cout << "the build list " << (root / "build.json").string() << " cannot be read\n";
        return 1;
    }
    int status = 0;
    // A LevelError from one file is caught inside the loop and the next file still runs. Other
    // standard exceptions, and whatever is thrown while the component table is read, land in the
    // outer handler and end the run with 1, without the content check.
    try {
        const fs::path tablePath = root / "levels" / "components.json";
        const ComponentTable table = ComponentTable::Parse(Files::ReadAllText(tablePath), "levels/components.json");
        const Catalog catalog = RegisteredCatalog();
        // A set, so a piece left out of several levels is listed once.
        std::set<std::string> omitted;
        for (const std::string& file : files) {
            // The path under the content folder with forward slashes on every platform, such as
            // levels/A.level; it names the file in messages.
            const std::string display = fs::path(file).lexically_relative(root).generic_string();
            try {
                const LevelDescription description = ReadLevelDescription(Files::ReadAllText(file), display);
                const CompiledLevel level = CompileLevel(description, table, catalog);
                omitted.insert(level.omitted.begin(), level.omitted.end());
                if (nodes) PrintNodes(level);
                const fs::path target = outDir / (level.name + ".json");
                const std::string text = SceneText(level.scene);
                if (verify) {
                    // Any difference in the text counts, and so does a missing scene. The level is
                    // still proved afterwards, since the proof plays the compiled scene and not
                    // the file on disk.
                    if (!fs::exists(target) || Files::ReadAllText(target) != text) {
                        std::cout << target.string() << " differs from " << display << "; build the tako_levels target\n";
                        status = 1;
                    }
                } else {
                    fs::create_directories(outDir);
                    // An unchanged scene is not written again, which leaves its modification time
                    // alone.
                    if (!fs::exists(target) || Files::ReadAllText(target) != text) Files::WriteAllText(target, text);
                    std::cout << display << " -> " << target.string() << " (build index " << level.buildIndex << ")\n";
                }
                // A missing stored solution is passed on as nullopt, which ProveLevel reports as a
                // failure once it has found a way to the end.
                const fs::path stored = root / "levels" / "solutions" / (level.name + ".script");
                const LevelProof proof = ProveLevel(level, display, description.LineOf("target"),
                                                    fs::exists(stored) ? std::optional(Files::ReadAllText(stored)) : std::nullopt);
                std::cout << proof.report;
                if (!proof.ok) status = 1;
            } catch (const LevelError& e) {
                std::cout << e.what() << "\n";
                status = 1;
            }
        }
        if (!quiet && !omitted.empty()) {
            std::cout << "Left out until the game can load them:\n";
            for (const std::string& o : omitted) std::cout << "  " << o << "\n";
        }
    } catch (const std::exception& e) {
        std::cout << e.what() << "\n";
        return 1;
    }
    // Runs also when a level failed above, and can only turn status to 1.
    if (check) {
        Resources::SetContentRoot(root);  // sees the scenes just written
        const ContentReport report = CheckAllContent();
        for (const ContentIssue& issue : report.Issues()) {
            std::cout << (issue.Scene.empty() ? std::string("build") : issue.Scene) << ": " << issue.Text << "\n";
        }
        std::cout << (report.Ok() ? "Content is clean.\n" : std::to_string(report.Issues().size()) + " problem(s).\n");
        if (!report.Ok()) status = 1;
    }
    return status;
}
