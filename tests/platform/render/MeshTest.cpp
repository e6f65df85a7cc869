/*
 * Checks mesh geometry through the public mesh calls: the shared primitives, the combining of
 * instances, and the setters for raw data. The parameterized test walks the triangles of one
 * primitive at a time and compares winding, normals, bounds and, for closed shapes, how edges pair
 * up. The combine tests build a small two-submesh mesh with FillTriangleStrip and follow its
 * vertices and indices into the result. A front face is one where Cross(b - a, c - a) points the
 * same way as the normals.
 */
#include <cmath>
#include <map>
#include <tuple>

#include <gtest/gtest.h>

#include "platform/io/Log.h"
#include "platform/render/Mesh.h"

namespace tako {
namespace {

// Positions welded to a grid, so seams (duplicated vertices for normals and uvs) count as one point.
using Key = std::tuple<long, long, long>;
// Rounds to cells of 0.0001, so 0.49999 and 0.50001 both give 5000. Truncating instead would part
// values that lie just either side of a whole cell.
Key Weld(Vec3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

struct PrimitiveCase {
    const char* name;
    // Turns on the outward-face and edge-pairing checks, which a flat shape with an open rim
    // cannot pass.
    bool closed;
    Vec3 size;  // bounds
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, HasTheDocumentedSizeAndOutwardFrontFaces) {
    const PrimitiveCase& c = GetParam();
    const Mesh* mesh = Mesh::Primitive(c.name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh, Mesh::Primitive(c.name)) << "shared";
    const Vec3 size = mesh->GetBounds().Size();
    EXPECT_NEAR(size.x, c.size.x, 1e-4f);
    EXPECT_NEAR(size.y, c.size.y, 1e-4f);
    EXPECT_NEAR(size.z, c.size.z, 1e-4f);
    ASSERT_EQ(mesh->Normals().size(), mesh->Vertices().size());
    ASSERT_EQ(mesh->Uv().size(), mesh->Vertices().size());

    const std::vector<int> tris = mesh->Triangles();
    ASSERT_FALSE(tris.empty());
    // The loop below reads three indices at a time, so a leftover index would make it run past the
    // end.
    ASSERT_EQ(tris.size() % 3, 0u);
    const auto& v = mesh->Vertices();
    const auto& n = mesh->Normals();
    const Vec3 centre = mesh->GetBounds().center;
    std::map<std::pair<Key, Key>, int> directedEdges;
    for (std::size_t t = 0; t < tris.size(); t += 3) {
        const Vec3 a = v[tris[t]], b = v[tris[t + 1]], cc = v[tris[t + 2]];
        // Left unnormalized: its length is twice the area, so zero means a collapsed triangle, and
        // its direction follows the order of the corners. Corners (0,0,0), (0,1,0), (1,0,0) give
        // (0,0,-1).
        const Vec3 face = Cross(b - a, cc - a);
        ASSERT_GT(face.SqrMagnitude(), 0.0f) << "degenerate triangle " << t / 3;
        const Vec3 mid = (a + b + cc) / 3.0f;
        for (int k = 0; k < 3; ++k) {
            const Vec3 vn = n[tris[t + k]];
            EXPECT_NEAR(vn.Magnitude(), 1.0f, 1e-4f);
            // Smooth shapes tilt their normals away from the flat face, so being on the same side
            // is enough; equality would fail on a sphere.
            EXPECT_GT(Dot(vn, face), 0.0f) << "winding disagrees with the normals at triangle " << t / 3;
        }
        if (c.closed) {
            // Convex closed shapes: every face looks away from the centre.
            EXPECT_GT(Dot(face, mid - centre), 0.0f) << "inward face " << t / 3;
        }
        for (int k = 0; k < 3; ++k) {
            // The modulo closes the triangle: k = 2 gives the edge from corner 2 back to corner 0.
            // Neighbours with the same winding walk their shared edge in opposite directions,
            // which the closed check relies on.
            ++directedEdges[{Weld(v[tris[t + k]]), Weld(v[tris[t + (k + 1) % 3]])}];
        }
    }
    if (c.closed) {
        // Watertight and consistently wound: every edge once in each direction.
        for (const auto& [edge, count] : directedEdges) {
            EXPECT_EQ(count, 1) << "edge used twice in one direction";
            const auto reverse = directedEdges.find({edge.second, edge.first});
            EXPECT_TRUE(reverse != directedEdges.end()) << "open edge";
        }
    }
}

// Flat shapes have zero extent along their normal: z for the quad, y for the plane and the disc.
// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Primitives, PrimitiveTest,
                         ::testing::Values(PrimitiveCase{"Cube", true, {1, 1, 1}},
                                           PrimitiveCase{"Sphere", true, {1, 1, 1}},
                                           PrimitiveCase{"Cylinder", true, {1, 2, 1}},
                                           PrimitiveCase{"Capsule", true, {1, 2, 1}},
                                           PrimitiveCase{"Cone", true, {1, 1, 1}},
                                           PrimitiveCase{"Quad", false, {1, 1, 0}},
                                           PrimitiveCase{"Plane", false, {10, 0, 10}},
                                           PrimitiveCase{"Disc", false, {1, 0, 1}}),
                         [](const ::testing::TestParamInfo<PrimitiveCase>& param) { return std::string(param.param.name); });

// The first normal is enough here, since the parameterized test ties normals to winding. An
// unknown name yields null, not a substitute shape.
TEST(PrimitiveFacing, OpenShapesFaceTheirDocumentedSide) {
    EXPECT_EQ(Mesh::Primitive("Quad")->Normals()[0], Vec3::Back());
    EXPECT_EQ(Mesh::Primitive("Plane")->Normals()[0], Vec3::Up());
    EXPECT_EQ(Mesh::Primitive("Disc")->Normals()[0], Vec3::Up());
    EXPECT_EQ(Mesh::Primitive("Teapot"), nullptr);
}

// Two triangles in the xy plane facing -z, split in two submeshes.
void FillTriangleStrip(Mesh& m) {
    // Vertices go in before triangles because SetTriangles refuses indices beyond the vertices
    // present. The two triangles share the diagonal from corner 0 to corner 2.
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    m.SetNormals({Vec3::Back(), Vec3::Back(), Vec3::Back(), Vec3::Back()});
    m.SetTriangles({0, 1, 2}, 0);
    m.SetTriangles({0, 2, 3}, 1);
}

TEST(MeshCombine, AppendsTransformedVerticesAndShiftedIndices) {
    Mesh a("A");
    FillTriangleStrip(a);
    const Mesh* cube = Mesh::Primitive("Cube");
    const Mat4 moveA = Mat4::Translate({10, 0, 0});
    const Mat4 turnCube = Mat4::TRS({0, 5, 0}, Quat::Euler(0, 90, 0), {2, 2, 2});
    const auto combined = Mesh::Combine({{&a, moveA, 0}, {&a, moveA, 1}, {cube, turnCube, 0}});
    ASSERT_NE(combined, nullptr);
    // Each instance brings the whole vertex array of its mesh, even when it uses one submesh, so
    // A's 4 vertices appear twice.
    EXPECT_EQ(combined->VertexCount(), 4 + 4 + cube->VertexCount());
    EXPECT_EQ(combined->SubMeshCount(), 1);
    const std::vector<int>& tris = combined->Triangles(0);
    ASSERT_EQ(static_cast<int>(tris.size()), 3 + 3 + cube->IndexCount());
    // First instance: submesh 0 of A, moved.
    EXPECT_EQ(std::vector<int>(tris.begin(), tris.begin() + 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(combined->Vertices()[2], (Vec3{11, 1, 0}));
    // Second instance: submesh 1, indices shifted by the 4 vertices before it.
    EXPECT_EQ(std::vector<int>(tris.begin() + 3, tris.begin() + 6), (std::vector<int>{4, 6, 7}));
    // Third: cube vertex 0 through the TRS, normals turned with it.
    const Vec3 expected = turnCube.MultiplyPoint3x4(cube->Vertices()[0]);
    // Index 8 is the first cube vertex, after 4 + 4 from the two instances of A.
    EXPECT_TRUE(ApproxEqual(combined->Vertices()[8], expected));
    // Rotation alone gives the expected normal: the scale is uniform and a translation does not
    // move directions.
    const Vec3 turnedNormal = Quat::Euler(0, 90, 0) * cube->Normals()[0];
    EXPECT_NEAR(Distance(combined->Normals()[8], turnedNormal), 0.0f, 1e-5f);
    EXPECT_TRUE(combined->Uv().empty()) << "A has no uvs, so the combined mesh has none";
    // A's right edge at x = 1 moves to 11; the cube stays near x = 0.
    EXPECT_NEAR(combined->GetBounds().Max().x, 11.0f, 1e-5f);
}

// Submeshes follow the order of the instance list, not that of the source: the first entry picks
// A's submesh 1, so result 0 holds {0, 2, 3}. The second entry's {0, 1, 2} is still shifted by 4.
TEST(MeshCombine, KeepsOneSubmeshPerInstanceWhenNotMerging) {
    Mesh a("A");
    FillTriangleStrip(a);
    const auto combined = Mesh::Combine({{&a, Mat4::Identity(), 1}, {&a, Mat4::Identity(), 0}}, false);
    ASSERT_EQ(combined->SubMeshCount(), 2);
    EXPECT_EQ(combined->Triangles(0), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(combined->Triangles(1), (std::vector<int>{4, 5, 6}));
}

TEST(MeshCombine, SkipsMissingMeshesAndSubmeshesWithAWarning) {
    Mesh a("A");
    FillTriangleStrip(a);
    LogCapture capture;
    const auto combined = Mesh::Combine({{nullptr, Mat4::Identity(), 0}, {&a, Mat4::Identity(), 5}, {&a, Mat4::Identity(), 0}});
    // Skipped entries add no vertices, so only the last instance counts. The null mesh and the
    // absent submesh 5 warn once each.
    EXPECT_EQ(combined->VertexCount(), 4);
    EXPECT_EQ(combined->IndexCount(), 3);
    int warnings = 0;
    for (const LogEntry& e : capture.Entries()) warnings += e.level == LogLevel::Warning ? 1 : 0;
    EXPECT_EQ(warnings, 2);
}

// A scale of -1 on one axis reverses the turning direction of every triangle. With the index order
// kept, the cross products would point inward, so Combine has to reorder the indices as well as
// mirror the normals.
TEST(MeshCombine, MirroringKeepsFrontFacesOutward) {
    const Mesh* cube = Mesh::Primitive("Cube");
    const auto mirrored = Mesh::Combine({{cube, Mat4::Scale({-1, 1, 1}), 0}});
    const auto& v = mirrored->Vertices();
    const auto& n = mirrored->Normals();
    const auto& t = mirrored->Triangles(0);
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const Vec3 face = Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        EXPECT_GT(Dot(face, n[t[i]]), 0.0f);
        // The cube surrounds the origin, so a corner's position also serves as an outward
        // direction.
        EXPECT_GT(Dot(face, v[t[i]]), 0.0f);
    }
}

TEST(MeshData, RefusesBadTrianglesAndRecalculatesNormals) {
    Mesh m("M");
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    LogCapture capture;
    // Three refusals: a count not divisible by three, index 3 with only vertices 0 to 2, and a
    // negative index. None of them may leave indices behind.
    EXPECT_FALSE(m.SetTriangles({0, 1}));
    EXPECT_FALSE(m.SetTriangles({0, 1, 3}));
    EXPECT_FALSE(m.SetTriangles({0, -1, 2}));
    EXPECT_EQ(m.IndexCount(), 0);
    ASSERT_TRUE(m.SetTriangles({0, 1, 2}));
    m.RecalculateNormals();
    EXPECT_EQ(m.Normals()[0], Vec3::Back());

    m.AddBlendShape("Open", {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    m.AddBlendShape("Bad", {{0, 0, 1}});  // wrong length: refused
    EXPECT_EQ(m.BlendShapeCount(), 1);
    // Weights run to 100, one per shape: 50 applies half of the offset (0, 0, 1) to vertex 1 at
    // (0, 1, 0).
    EXPECT_EQ(m.BlendedVertices({50.0f})[1], (Vec3{0, 1, 0.5f}));
}

}  // namespace
}  // namespace tako
