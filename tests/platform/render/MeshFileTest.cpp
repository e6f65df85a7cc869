/*
 * Loads mesh files written into a temporary content root and checks both what comes out and what
 * is logged. The first test reads a full mesh and sends it through ToJson and FromJson again; the
 * second feeds a table of bad files and expects no mesh and exactly one error for each. The
 * content root is shared state, so the fixture swaps it before each test and puts it back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/MeshFile.h"
#include "support/TempDir.h"

namespace tako::test {
namespace {

class MeshFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        _previousRoot = Resources::ContentRoot();
        // The old root must be saved first, as this call replaces it.
        Resources::SetContentRoot(_dir.Path());
    }
    // Runs before the members are destroyed, so the root no longer points at the temporary
    // directory when that goes away.
    void TearDown() override { Resources::SetContentRoot(_previousRoot); }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a following Load().
    void Write(const std::string& name, const std::string& text) { std::ofstream(_dir / name) << text; }

    tako::testing::TempDir _dir{"tako-mesh"};
    std::filesystem::path _previousRoot;
};

TEST_F(MeshFileTest, AWrittenMeshLoadsBackWithItsSubmeshesColoursAndBlendShapes) {
    Write("Quad.mesh.json", R"({"positions": [0, 0, 0,  1, 0, 0,  1, 1, 0,  0, 1, 0],
        "colors": [1, 0, 0, 1,  0, 1, 0, 1,  0, 0, 1, 1,  1, 1, 1, 0.5],
        "submeshes": [[0, 1, 2], [0, 2, 3]],
        "blendShapes": [{"name": "Lift", "deltas": [0, 0, 1,  0, 0, 1,  0, 0, 0,  0, 0, 0]}]})");
    LogCapture capture;
    const std::unique_ptr<Mesh> mesh = MeshFile::Load("Quad.mesh.json");
    ASSERT_NE(mesh, nullptr);
    // A good file must load silently, without even a warning.
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(mesh->Name(), "Quad");  // from the file name, without ".mesh.json"
    EXPECT_EQ(mesh->VertexCount(), 4);
    ASSERT_EQ(mesh->SubMeshCount(), 2);
    EXPECT_EQ(mesh->Triangles(1), (std::vector<int>{0, 2, 3}));
    ASSERT_EQ(mesh->Colors().size(), 4u);
    // The last group of four belongs to vertex 3. Its 0.5 is exact in a float, so plain equality
    // works.
    EXPECT_EQ(mesh->Colors()[3], (Color{1, 1, 1, 0.5f}));
    ASSERT_EQ(mesh->BlendShapeCount(), 1);
    EXPECT_EQ(mesh->BlendShapeDeltas(mesh->BlendShapeIndex("Lift"))[1], (Vec3{0, 0, 1}));

    // What ToJson writes, FromJson reads back the same.
    const nlohmann::json written = nlohmann::json::parse(MeshFile::ToJson(*mesh).dump());
    const std::unique_ptr<Mesh> again = MeshFile::FromJson(written, "again", "ignored");
    EXPECT_EQ(again->Name(), "Quad");  // the document's own name wins
    EXPECT_EQ(again->Vertices(), mesh->Vertices());
    EXPECT_EQ(again->Triangles(0), mesh->Triangles(0));
    EXPECT_EQ(again->Colors(), mesh->Colors());
    EXPECT_EQ(again->BlendShapeDeltas(0), mesh->BlendShapeDeltas(0));
}

// Each bad file loads as nothing, with one error that names the file and what is wrong with it.
TEST_F(MeshFileTest, AMalformedFileIsRefusedWithAnErrorNamingItAndItsFault) {
    struct Case {
        const char* what;
        const char* text;  // null: no file at all
        // Looked for as a part of the error text. An empty one matches any text, so the broken
        // JSON row only checks that one error names the file.
        const char* fault;
    };
    // With a single vertex the only index that exists is 0, so index 1 is already one past the
    // end.
    const Case cases[] = {
        {"missing file", nullptr, "no file"},
        {"not JSON", "{\"positions\": [0, 0", ""},
        {"not an object", "[0, 0, 0]", "expected an object"},
        {"unknown key", R"({"positions": [0,0,0], "submeshes": [[0,0,0]], "normals": []})", "unknown key \"normals\""},
        {"name not a text", R"({"name": 3, "positions": [0,0,0], "submeshes": [[0,0,0]]})", "\"name\" must be a text"},
        {"no positions", R"({"submeshes": [[0, 0, 0]]})", "\"positions\" is missing"},
        {"positions not a list", R"({"positions": 5, "submeshes": [[0,0,0]]})", "\"positions\" must be a list"},
        {"a position not a number", R"({"positions": [0, "1", 0], "submeshes": [[0,0,0]]})",
         "\"positions\" must be a list of numbers"},
        {"a position out of float range", R"({"positions": [0, 1e300, 0], "submeshes": [[0,0,0]]})", "out of range"},
        {"positions not in threes", R"({"positions": [0, 0, 0, 1], "submeshes": [[0,0,0]]})", "three numbers"},
        {"colours not in fours", R"({"positions": [0,0,0], "colors": [1, 1, 1], "submeshes": [[0,0,0]]})",
         "four numbers per vertex"},
        {"no submeshes", R"({"positions": [0,0,0]})", "\"submeshes\" must be a list of index lists"},
        {"empty submesh list", R"({"positions": [0,0,0], "submeshes": []})", "\"submeshes\" must be a list"},
        {"submesh not in threes", R"({"positions": [0,0,0], "submeshes": [[0, 0]]})", "indices in threes"},
        {"index past the vertices", R"({"positions": [0,0,0], "submeshes": [[0, 0, 1]]})",
         "names a vertex that does not exist"},
        {"negative index", R"({"positions": [0,0,0], "submeshes": [[0, -1, 0]]})", "does not exist"},
        {"fractional index", R"({"positions": [0,0,0], "submeshes": [[0, 0.5, 0]]})", "does not exist"},
        {"blend shapes not a list", R"({"positions": [0,0,0], "submeshes": [[0,0,0]], "blendShapes": {}})",
         "\"blendShapes\" must be a list"},
        {"blend shape without name",
         R"({"positions": [0,0,0], "submeshes": [[0,0,0]], "blendShapes": [{"deltas": [0,0,0]}]})", "needs a \"name\""},
        {"blend shape without deltas",
         R"({"positions": [0,0,0], "submeshes": [[0,0,0]], "blendShapes": [{"name": "Blink"}]})", "\"deltas\" is missing"},
        {"blend shape of another vertex count",
         R"({"positions": [0,0,0], "submeshes": [[0,0,0]], "blendShapes": [{"name": "Blink", "deltas": [0,0,0,1,1,1]}]})",
         "blend shape \"Blink\" must hold three numbers per vertex"},
        {"blend shape twice",
         R"({"positions": [0,0,0], "submeshes": [[0,0,0]],
             "blendShapes": [{"name": "Blink", "deltas": [0,0,0]}, {"name": "Blink", "deltas": [0,0,0]}]})",
         "listed twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The row's position gives each case its own file name: the first is Bad-0.mesh.json. The
        // missing file row thus cannot pick up a file written for another row.
        const std::string file = std::string("Bad-") + std::to_string(&c - cases) + ".mesh.json";
        if (c.text != nullptr) Write(file, c.text);
        // Created anew for each row, so the count below covers this load alone.
        LogCapture capture;
        EXPECT_EQ(MeshFile::Load(file), nullptr);
        const std::vector<LogEntry> entries = capture.Entries();
        // Stops the test on a wrong count, because entries[0] is read next; an extra error for the
        // same file fails as well.
        ASSERT_EQ(entries.size(), 1u);
        const LogEntry& entry = entries[0];
        EXPECT_EQ(entry.level, LogLevel::Error);
        EXPECT_NE(entry.text.find(file), std::string::npos) << entry.text;
        EXPECT_NE(entry.text.find(c.fault), std::string::npos) << entry.text;
    }
}

}  // namespace
}  // namespace tako::test
