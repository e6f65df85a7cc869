// Writes the character, its contact shadow and the node markers as content meshes.
//   tako_modelgen --out content/models
#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>

#include "Models.h"
#include "platform/render/MeshFile.h"

// The exit code is 0 only when all five meshes were written; an exception from the work in the try
// block is reported on stderr and gives 1.
int main(int argc, char** argv) {
    CLI::App app{"tako_modelgen: writes the character and marker meshes"};
    std::filesystem::path out = "content/models";
    app.add_option("--out", out, "folder for the .mesh.json files");
    // The macro returns from main by itself on a bad option or on --help, so nothing below runs
    // and no folder is created then.
    CLI11_PARSE(app, argc, argv);
    try {
        std::filesystem::create_directories(out);
        auto write = [&](const tako::Mesh& mesh, const char* file) {
            tako::Json::WriteFile(out / file, tako::MeshFile::ToJson(mesh));
            std::cout << (out / file).string() << ": " << mesh.VertexCount() << " vertices, " << mesh.IndexCount() / 3
                      << " triangles\n";
        };
        // The dereferenced temporary lives until the end of the full statement, so the reference
        // that write receives stays valid for the whole call.
        write(*tako::models::Character(), "Tako.mesh.json");
        write(*tako::models::ContactShadow(), "ContactShadow.mesh.json");
        write(*tako::models::GroundMarker(), "GroundMarker.mesh.json");
        write(*tako::models::CornerMarker(false), "CornerOutMarker.mesh.json");
        write(*tako::models::CornerMarker(true), "CornerInMarker.mesh.json");
    } catch (const std::exception& e) {
        std::cerr << "tako_modelgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
