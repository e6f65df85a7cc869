// tako_contentcheck: loads every scene of the build list with the game's types and rules and reports what does
// not resolve or breaks a rule. Exit code 0 when
// the content is clean, 1 when it has problems, 2 when the content folder cannot be used.

#include <CLI/CLI.hpp>

#include <iostream>

#include "../levelc/GameContent.h"
#include "platform/content/ContentChecker.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"

int main(int argc, char** argv) {
    CLI::App app{"Checks the content folder: every scene of build.json loads and everything it names resolves."};
    std::string content;
    app.add_option("--content", content, "content folder (default: the one next to the executable or above it)");
    CLI11_PARSE(app, argc, argv);

    tako::Log::SetConsoleEnabled(false);
    try {
        if (!content.empty()) tako::Resources::SetContentRoot(content);
        std::cout << "Checking " << tako::Resources::ContentRoot().string() << "\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    tako::levelc::RegisterGameTypesForChecks();
    const tako::ContentReport report = tako::levelc::CheckAllContent();
    for (const tako::ContentIssue& issue : report.Issues()) {
        std::cout << (issue.Scene.empty() ? std::string("build") : issue.Scene) << ": " << issue.Text << "\n";
    }
    std::cout << (report.Ok() ? "Content is clean.\n" : std::to_string(report.Issues().size()) + " problem(s).\n");
    return report.Ok() ? 0 : 1;
}
