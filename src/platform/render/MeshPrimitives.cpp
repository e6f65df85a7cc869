/*
 * Generates the built-in meshes from formulas. Each shape adds vertices with normals and uvs to a
 * Builder, joins them by index and lets Finish turn the arrays into a Mesh. Shapes need not care
 * about corner order, because the Builder turns each triangle to agree with its vertex normals;
 * correct normals are therefore what makes the front faces right. Round shapes share two helpers,
 * one for flat caps and one for stacked latitude rings.
 */
#include "platform/render/MeshPrimitives.h"

#include <cmath>
#include <numbers>

#include "platform/render/Mesh.h"

namespace tako {

namespace {
constexpr float Pi = std::numbers::pi_v<float>;

// Collects vertices and triangles; every triangle is wound so that its face normal agrees with its
// vertices' normals (front faces outward).
class Builder {
public:
    // Returns the new vertex's index, which the triangle calls take.
    int Add(Vec3 p, Vec3 n, Vec2 uv) {
        _v.push_back(p);
        _n.push_back(n);
        _uv.push_back(uv);
        return static_cast<int>(_v.size()) - 1;
    }
    void Triangle(int a, int b, int c) {
        const auto ia = static_cast<std::size_t>(a), ib = static_cast<std::size_t>(b), ic = static_cast<std::size_t>(c);
        const Vec3 face = Cross(_v[ib] - _v[ia], _v[ic] - _v[ia]);
        // The squared length of the cross product is compared, so triangles whose corners coincide
        // are dropped before their meaningless direction is used.
        if (face.SqrMagnitude() < 1e-12f) {
            return;  // degenerate (a pole)
        }
        // The summed vertex normals give the outward side; a face pointing against them gets two
        // corners swapped, which reverses it.
        if (Dot(face, _n[ia] + _n[ib] + _n[ic]) < 0.0f) {
            std::swap(b, c);
        }
        _i.insert(_i.end(), {a, b, c});
    }
    // Corners must go around the outline in either direction; the quad is split along the diagonal
    // from a to c.
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Moves the collected arrays out, so a Builder serves for one mesh. Vertices go in before
    // triangles because SetTriangles checks indices against them.
    std::unique_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_unique<Mesh>(name, std::string("builtin/") + name);
        mesh->SetVertices(std::move(_v));
        mesh->SetNormals(std::move(_n));
        mesh->SetUv(std::move(_uv));
        mesh->SetTriangles(std::move(_i));
        return mesh;
    }

private:
    std::vector<Vec3> _v, _n;
    std::vector<Vec2> _uv;
    std::vector<int> _i;
};

// A point on a circle around the y axis; angle 0 lies on +x and a quarter turn on +z.
Vec3 Ring(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }

// A flat disc of `segments` around centre, facing `normal` (+y or -y).
void AddCap(Builder& b, float y, float radius, int segments, Vec3 normal) {
    const int centre = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
    int prev = -1;
    // Runs to segments inclusive: the last point closes the circle on the first one's position.
    for (int j = 0; j <= segments; ++j) {
        const float a = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(segments);
        const Vec3 p = Ring(a, radius, y);
        // Maps the disc into the unit square: with radius 0.5, x = -0.5 gives u = 0 and x = 0.5
        // gives u = 1.
        const int idx = b.Add(p, normal, {0.5f + p.x / (2 * radius), 0.5f + p.z / (2 * radius)});
        if (prev >= 0) b.Triangle(centre, prev, idx);
        prev = idx;
    }
}

// Latitude rings from the top pole to the bottom pole; `centreOf(i)` is the centre each ring's normals
// point away from (for the capsule's two half spheres).
template <class CentreOf>
void AddRings(Builder& b, const std::vector<float>& polar, int segments, float radius, CentreOf centreOf) {
    std::vector<int> prevRow;
    for (std::size_t i = 0; i < polar.size(); ++i) {
        const Vec3 centre = centreOf(i);
        std::vector<int> row;
        // Each row has segments + 1 vertices. The first and last share a position but carry u = 0
        // and u = 1, so the texture does not run backwards across the seam.
        for (int j = 0; j <= segments; ++j) {
            const float a = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(segments);
            const Vec3 n{std::sin(polar[i]) * std::cos(a), std::cos(polar[i]), std::sin(polar[i]) * std::sin(a)};
            row.push_back(b.Add(centre + n * radius, n.Normalized(),
                                {static_cast<float>(j) / static_cast<float>(segments),
                                 1.0f - static_cast<float>(i) / static_cast<float>(polar.size() - 1)}));
        }
        if (!prevRow.empty()) {
            for (int j = 0; j < segments; ++j) {
                const auto s = static_cast<std::size_t>(j);
                // Next to a pole one row shrinks to a point, so one triangle of each quad is
                // degenerate and Triangle drops it.
                b.Quad(prevRow[s], prevRow[s + 1], row[s + 1], row[s]);
            }
        }
        prevRow = std::move(row);
    }
}
}  // namespace

// Must list the same names that Build accepts; a new primitive needs an entry in both.
const std::vector<std::string>& MeshPrimitives::Names() {
    static const std::vector<std::string> names{"Cube", "Sphere", "Cylinder", "Capsule",
                                                "Quad", "Plane",  "Disc",     "Cone"};
    return names;
}

// Matches names exactly, including case, and returns null for others. Each call makes a new mesh;
// sharing is left to Mesh::Primitive.
std::unique_ptr<Mesh> MeshPrimitives::Build(std::string_view name) {
    if (name == "Cube") return Cube();
    if (name == "Sphere") return Sphere();
    if (name == "Cylinder") return Cylinder();
    if (name == "Capsule") return Capsule();
    if (name == "Quad") return Quad();
    if (name == "Plane") return Plane();
    if (name == "Disc") return Disc();
    if (name == "Cone") return Cone();
    return nullptr;
}

std::unique_ptr<Mesh> MeshPrimitives::Cube() {
    Builder b;
    const Vec3 axes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {1.0f, -1.0f}) {
            // Each face has four vertices of its own, 24 in all, because a corner shared by three
            // faces could not hold three normals.
            const Vec3 n = axes[axis] * side;
            // The next two axes span the face. They do not flip with side, so the same corner
            // order faces the wrong way on one of each pair: for +x the first triangle's cross
            // product points to -x, and Triangle swaps it.
            const Vec3 u = axes[(axis + 1) % 3] * 0.5f;
            const Vec3 v = axes[(axis + 2) % 3] * 0.5f;
            const Vec3 c = n * 0.5f;
            const int i0 = b.Add(c - u - v, n, {0, 0});
            const int i1 = b.Add(c - u + v, n, {0, 1});
            const int i2 = b.Add(c + u + v, n, {1, 1});
            const int i3 = b.Add(c + u - v, n, {1, 0});
            b.Quad(i0, i1, i2, i3);
        }
    }
    return b.Finish("Cube");
}

std::unique_ptr<Mesh> MeshPrimitives::Sphere(int segments, int rings) {
    Builder b;
    std::vector<float> polar;
    // Evenly spaced from pole to pole: 4 rings give five rows at 0, 45, 90, 135 and 180 degrees.
    for (int i = 0; i <= rings; ++i) polar.push_back(Pi * static_cast<float>(i) / static_cast<float>(rings));
    AddRings(b, polar, segments, 0.5f, [](std::size_t) { return Vec3::Zero(); });
    return b.Finish("Sphere");
}

std::unique_ptr<Mesh> MeshPrimitives::Capsule(int segments, int capRings) {
    Builder b;
    // Top half sphere around y = +0.5 down to its equator, then the bottom one around y = -0.5 from its
    // equator: the band between the two equators is the straight side.
    std::vector<float> polar;
    for (int i = 0; i <= capRings; ++i) polar.push_back(0.5f * Pi * static_cast<float>(i) / static_cast<float>(capRings));
    for (int i = 0; i <= capRings; ++i)
        polar.push_back(0.5f * Pi + 0.5f * Pi * static_cast<float>(i) / static_cast<float>(capRings));
    // Rows below half belong to the top sphere. With capRings = 2 the angles are 0, 45, 90, 90,
    // 135, 180 degrees and half is 3, so rows 2 and 3 are both equators, at y = 0.5 and y = -0.5.
    const std::size_t half = static_cast<std::size_t>(capRings) + 1;
    AddRings(b, polar, segments, 0.5f,
             [half](std::size_t i) { return i < half ? Vec3{0, 0.5f, 0} : Vec3{0, -0.5f, 0}; });
    return b.Finish("Capsule");
}

std::unique_ptr<Mesh> MeshPrimitives::Cylinder(int segments) {
    Builder b;
    std::vector<int> top, bottom;
    for (int j = 0; j <= segments; ++j) {
        const float a = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(segments);
        // Radius 1 at height 0 makes this a unit vector pointing straight out from the axis.
        const Vec3 n = Ring(a, 1.0f, 0.0f);
        const float u = static_cast<float>(j) / static_cast<float>(segments);
        top.push_back(b.Add(Ring(a, 0.5f, 1.0f), n, {u, 1}));
        bottom.push_back(b.Add(Ring(a, 0.5f, -1.0f), n, {u, 0}));
    }
    for (std::size_t j = 0; j < static_cast<std::size_t>(segments); ++j) b.Quad(top[j], top[j + 1], bottom[j + 1], bottom[j]);
    // The caps add their own vertices instead of reusing the side's, which keeps the rim a hard
    // edge.
    AddCap(b, 1.0f, 0.5f, segments, Vec3::Up());
    AddCap(b, -1.0f, 0.5f, segments, Vec3::Down());
    return b.Finish("Cylinder");
}

std::unique_ptr<Mesh> MeshPrimitives::Cone(int segments) {
    Builder b;
    // Both base corners are added for every segment, so this loop stops before segments, unlike
    // the ring loops.
    for (int j = 0; j < segments; ++j) {
        const float a0 = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(segments);
        const float a1 = 2.0f * Pi * static_cast<float>(j + 1) / static_cast<float>(segments);
        const float am = 0.5f * (a0 + a1);
        // Side normal of a cone of radius 0.5 and height 1: (cos a, r / h, sin a), normalised.
        const Vec3 n0 = Vec3{std::cos(a0), 0.5f, std::sin(a0)}.Normalized();
        const Vec3 n1 = Vec3{std::cos(a1), 0.5f, std::sin(a1)}.Normalized();
        const Vec3 nm = Vec3{std::cos(am), 0.5f, std::sin(am)}.Normalized();
        const int i0 = b.Add(Ring(a0, 0.5f, -0.5f), n0, {static_cast<float>(j) / static_cast<float>(segments), 0});
        const int i1 = b.Add(Ring(a1, 0.5f, -0.5f), n1, {static_cast<float>(j + 1) / static_cast<float>(segments), 0});
        // Each segment has its own tip vertex, with the normal of its middle direction, since no
        // single normal suits all sides at the apex. With 4 segments the first has base u values 0
        // and 0.25 and its tip at 0.125.
        const int tip = b.Add({0, 0.5f, 0}, nm, {(static_cast<float>(j) + 0.5f) / static_cast<float>(segments), 1});
        b.Triangle(i0, tip, i1);
    }
    AddCap(b, -0.5f, 0.5f, segments, Vec3::Down());
    return b.Finish("Cone");
}

std::unique_ptr<Mesh> MeshPrimitives::Quad() {
    Builder b;
    const Vec3 n = Vec3::Back();
    // Corners go around from the lower left; their cross product already points to -z, like the
    // normal, so nothing is swapped.
    const int i0 = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    const int i1 = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    const int i2 = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
    const int i3 = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    b.Quad(i0, i1, i2, i3);
    return b.Finish("Quad");
}

std::unique_ptr<Mesh> MeshPrimitives::Plane(int cells) {
    Builder b;
    // Vertices per row, one more than cells. They are added row by row, so the vertex at (x, z)
    // has index z * row + x.
    const int row = cells + 1;
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(cells);
            const float v = static_cast<float>(z) / static_cast<float>(cells);
            // Spreads 0..1 over -5..5 on both axes.
            b.Add({10.0f * u - 5.0f, 0, 10.0f * v - 5.0f}, Vec3::Up(), {u, v});
        }
    }
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            const int i = z * row + x;
            // With 10 cells a row has 11 vertices, so the cell at x = 2, z = 1 starts at 13 and
            // uses 13, 14, 25 and 24.
            b.Quad(i, i + 1, i + row + 1, i + row);
        }
    }
    return b.Finish("Plane");
}

std::unique_ptr<Mesh> MeshPrimitives::Disc(int segments) {
    Builder b;
    // A single cap facing up, so the disc has no underside.
    AddCap(b, 0.0f, 0.5f, segments, Vec3::Up());
    return b.Finish("Disc");
}

}  // namespace tako
