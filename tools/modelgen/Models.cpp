#include "Models.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace tako::models {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
// A node marker spans most of its 10-unit face's tap circle.
constexpr float MarkerDiameter = 2.4f;

float Smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Collects vertices and per-submesh triangles; every triangle is wound so that it faces away from the
// centre of the part it belongs to.
class Builder {
public:
    explicit Builder(int subMeshes) : _triangles(static_cast<std::size_t>(subMeshes)) {}

    int Add(Vec3 position, Color color = Color{1.0f, 1.0f, 1.0f, 1.0f}) {
        _positions.push_back(position);
        _colors.push_back(color);
        return static_cast<int>(_positions.size()) - 1;
    }
    void Triangle(int subMesh, int a, int b, int c, Vec3 outward) {
        const Vec3 pa = _positions[static_cast<std::size_t>(a)];
        const Vec3 n = Cross(_positions[static_cast<std::size_t>(b)] - pa, _positions[static_cast<std::size_t>(c)] - pa);
        if (Dot(n, outward) < 0.0f) std::swap(b, c);
        auto& list = _triangles[static_cast<std::size_t>(subMesh)];
        list.insert(list.end(), {a, b, c});
    }
    // A grid of rows x columns (columns wrap round when closed); point(i, j) gives each vertex.
    // Returns the index of the first vertex (row-major).
    int Surface(int subMesh, int rows, int columns, const std::function<Vec3(int, int)>& point, Vec3 centre,
                Color color = Color{1.0f, 1.0f, 1.0f, 1.0f}) {
        const int first = static_cast<int>(_positions.size());
        for (int i = 0; i <= rows; ++i) {
            for (int j = 0; j < columns; ++j) Add(point(i, j), color);
        }
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < columns; ++j) {
                const int a = first + i * columns + j;
                const int b = first + i * columns + (j + 1) % columns;
                const int c = a + columns;
                const int d = b + columns;
                const Vec3 mid = (_positions[static_cast<std::size_t>(a)] + _positions[static_cast<std::size_t>(d)]) * 0.5f;
                if (Distance(_positions[static_cast<std::size_t>(a)], _positions[static_cast<std::size_t>(b)]) > 1e-6f) {
                    Triangle(subMesh, a, b, d, mid - centre);
                }
                if (Distance(_positions[static_cast<std::size_t>(c)], _positions[static_cast<std::size_t>(d)]) > 1e-6f) {
                    Triangle(subMesh, a, d, c, mid - centre);
                }
            }
        }
        return first;
    }
    const std::vector<Vec3>& Positions() const { return _positions; }

    std::unique_ptr<Mesh> Finish(std::string name, bool keepColors) {
        auto mesh = std::make_unique<Mesh>(std::move(name));
        mesh->SetVertices(_positions);
        if (keepColors) mesh->SetColors(_colors);
        mesh->SetSubMeshCount(static_cast<int>(_triangles.size()));
        for (std::size_t s = 0; s < _triangles.size(); ++s) mesh->SetTriangles(_triangles[s], static_cast<int>(s));
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        return mesh;
    }

private:
    std::vector<Vec3> _positions;
    std::vector<Color> _colors;
    std::vector<std::vector<int>> _triangles;
};

// The body's outline: radius and height at latitude t (0 top, 1 bottom) and angle phi round y.
Vec3 BodyPoint(float t, float phi) {
    const float theta = Pi * t;
    const float skirt = Smoothstep(0.5f, 0.85f, t);
    const float arms = 1.0f + 0.17f * skirt * std::cos(8.0f * phi);
    const float radius = 1.38f * std::sin(theta) * (1.0f + 0.3f * skirt) * arms;
    // A dome over a short flared skirt; the bottom is almost flat, so it sits on its node.
    const float c = std::cos(theta);
    const float y = c >= 0.0f ? 1.55f + 1.7f * c : 1.55f + 1.45f * c;
    return {radius * std::sin(phi), std::max(y, 0.08f) - 0.08f * skirt * (1.0f - std::cos(8.0f * phi)) * 0.5f,
            radius * std::cos(phi)};
}

// A point on the body's surface (or `lift` out from it) at latitude t and angle phi, with its outward normal.
Vec3 OnBody(float t, float phi, float lift, Vec3* normal) {
    const float e = 0.002f;
    const Vec3 p = BodyPoint(t, phi);
    const Vec3 dt = BodyPoint(t + e, phi) - BodyPoint(t - e, phi);
    const Vec3 dp = BodyPoint(t, phi + e) - BodyPoint(t, phi - e);
    Vec3 n = Cross(dp, dt).Normalized();
    if (Dot(n, Vec3{p.x, 0.0f, p.z}) < 0.0f) n = -n;
    if (normal != nullptr) *normal = n;
    return p + n * lift;
}

// A flat-backed eye lens lying on the body at (t, phi): radii across (side) and up the body.
struct EyeFrame {
    Vec3 centre, normal, side, up;
};

EyeFrame EyeAt(float t, float phi, float lift) {
    EyeFrame f;
    f.centre = OnBody(t, phi, lift, &f.normal);
    f.side = Cross(Vec3::Up(), f.normal).Normalized();
    f.up = Cross(f.normal, f.side).Normalized();
    return f;
}

// A shallow dome: rings of a disc in the frame's side/up plane, bulging along its normal.
int Lens(Builder& b, int subMesh, const EyeFrame& f, float width, float height, float bulge, int rings, int columns) {
    return b.Surface(
        subMesh, rings, columns,
        [&](int i, int j) {
            const float r = static_cast<float>(i) / static_cast<float>(rings);
            const float phi = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(columns);
            const float dome = bulge * std::sqrt(std::max(0.0f, 1.0f - r * r));
            return f.centre + f.side * (width * r * std::cos(phi)) + f.up * (height * r * std::sin(phi)) + f.normal * dome;
        },
        f.centre - f.normal * 1.0f);
}

}  // namespace

std::unique_ptr<Mesh> Character() {
    Builder b(3);
    constexpr int Rows = 18;
    constexpr int Columns = 32;
    b.Surface(
        0, Rows, Columns,
        [](int i, int j) {
            return BodyPoint(static_cast<float>(i) / Rows, 2.0f * Pi * static_cast<float>(j) / Columns);
        },
        Vec3{0.0f, 1.5f, 0.0f});

    // Eyes: whites and pupils at ±0.3 rad from the front, a little above the middle.
    struct EyeParts {
        EyeFrame frame;
        int whiteFirst, whiteCount, pupilFirst, pupilCount;
    };
    std::vector<EyeParts> eyes;
    for (float side : {-1.0f, 1.0f}) {
        EyeParts e{};
        e.frame = EyeAt(0.33f, side * 0.34f, 0.0f);
        e.whiteFirst = Lens(b, 1, e.frame, 0.36f, 0.48f, 0.12f, 3, 16);
        e.whiteCount = static_cast<int>(b.Positions().size()) - e.whiteFirst;
        EyeFrame pupil = e.frame;
        pupil.centre = e.frame.centre + e.frame.normal * 0.1f - e.frame.up * 0.06f;
        e.pupilFirst = Lens(b, 2, pupil, 0.2f, 0.28f, 0.06f, 2, 12);
        e.pupilCount = static_cast<int>(b.Positions().size()) - e.pupilFirst;
        eyes.push_back(e);
    }

    // The smile: a thin curved band below the eyes.
    const int mouthFirst = static_cast<int>(b.Positions().size());
    constexpr int MouthSteps = 8;
    for (int k = 0; k <= MouthSteps; ++k) {
        const float u = static_cast<float>(k) / MouthSteps * 2.0f - 1.0f;
        const float phi = u * 0.2f;
        const float t = 0.47f + 0.035f * (1.0f - u * u);
        b.Add(OnBody(t - 0.012f, phi, 0.02f, nullptr));
        b.Add(OnBody(t + 0.012f, phi, 0.02f, nullptr));
    }
    for (int k = 0; k < MouthSteps; ++k) {
        const int a = mouthFirst + 2 * k;
        Vec3 n;
        OnBody(0.5f, 0.0f, 0.0f, &n);
        b.Triangle(2, a, a + 2, a + 1, n);
        b.Triangle(2, a + 1, a + 2, a + 3, n);
    }

    std::unique_ptr<Mesh> mesh = b.Finish("Tako", false);
    const std::vector<Vec3>& p = mesh->Vertices();
    const std::size_t count = p.size();

    // Blink: every eye vertex moves to the eye's horizontal mid-line (the lids meet a little low).
    std::vector<Vec3> blink(count);
    std::vector<Vec3> left(count), right(count), down(count);
    for (const EyeParts& e : eyes) {
        const Vec3 lidLine = e.frame.centre - e.frame.up * 0.08f;
        auto close = [&](int first, int n) {
            for (int i = first; i < first + n; ++i) {
                const Vec3 v = p[static_cast<std::size_t>(i)];
                const float along = Dot(v - lidLine, e.frame.up);
                blink[static_cast<std::size_t>(i)] = e.frame.up * (-along * 0.92f) - e.frame.normal * 0.03f;
            }
        };
        close(e.whiteFirst, e.whiteCount);
        close(e.pupilFirst, e.pupilCount);
        for (int i = e.pupilFirst; i < e.pupilFirst + e.pupilCount; ++i) {
            left[static_cast<std::size_t>(i)] = -e.frame.side * 0.13f;
            right[static_cast<std::size_t>(i)] = e.frame.side * 0.13f;
            down[static_cast<std::size_t>(i)] = -e.frame.up * 0.15f;
        }
    }
    mesh->AddBlendShape("Blink", std::move(blink));
    mesh->AddBlendShape("LookLeft", std::move(left));
    mesh->AddBlendShape("LookRight", std::move(right));
    mesh->AddBlendShape("LookDown", std::move(down));
    return mesh;
}

std::unique_ptr<Mesh> ContactShadow() {
    Builder b(1);
    constexpr int Rings = 6;
    constexpr int Columns = 24;
    const int centre = b.Add({0.0f, 0.0f, 0.0f}, Color{1.0f, 1.0f, 1.0f, 1.0f});
    std::vector<int> previous;
    for (int r = 1; r <= Rings; ++r) {
        const float radius = 0.5f * static_cast<float>(r) / Rings;
        const float fade = 1.0f - Smoothstep(0.0f, 1.0f, static_cast<float>(r) / Rings);
        std::vector<int> ring;
        for (int j = 0; j < Columns; ++j) {
            const float phi = 2.0f * Pi * static_cast<float>(j) / Columns;
            ring.push_back(b.Add({radius * std::cos(phi), 0.0f, radius * std::sin(phi)}, Color{1.0f, 1.0f, 1.0f, fade}));
        }
        for (int j = 0; j < Columns; ++j) {
            const int k = (j + 1) % Columns;
            if (previous.empty()) {
                b.Triangle(0, centre, ring[j], ring[k], Vec3::Up());
            } else {
                b.Triangle(0, previous[j], ring[j], ring[k], Vec3::Up());
                b.Triangle(0, previous[j], ring[k], previous[k], Vec3::Up());
            }
        }
        previous = std::move(ring);
    }
    return b.Finish("ContactShadow", true);
}

namespace {

// A flat marker: a softer inner disc and a bright rim ring; fold(point) bends it onto its surface.
std::unique_ptr<Mesh> Marker(std::string name, const std::function<Vec3(Vec3)>& fold, const std::function<Vec3(Vec3)>& outward) {
    Builder b(1);
    constexpr int Columns = 32;
    const float r = MarkerDiameter / 2.0f;
    const std::vector<std::pair<float, float>> rings = {{0.0f, 0.55f}, {0.52f * r, 0.6f}, {0.64f * r, 1.0f}, {r, 1.0f}};
    std::vector<std::vector<int>> ids;
    for (const auto& [radius, alpha] : rings) {
        std::vector<int> ring;
        const int n = radius == 0.0f ? 1 : Columns;
        for (int j = 0; j < n; ++j) {
            const float phi = 2.0f * Pi * static_cast<float>(j) / Columns;
            ring.push_back(b.Add(fold({radius * std::cos(phi), 0.0f, radius * std::sin(phi)}), Color{1.0f, 1.0f, 1.0f, alpha}));
        }
        ids.push_back(std::move(ring));
    }
    const auto& p = b.Positions();
    for (std::size_t ring = 1; ring < ids.size(); ++ring) {
        for (int j = 0; j < Columns; ++j) {
            const int k = (j + 1) % Columns;
            const auto& in = ids[ring - 1];
            const int a = in.size() == 1 ? in[0] : in[static_cast<std::size_t>(j)];
            const int d = in.size() == 1 ? in[0] : in[static_cast<std::size_t>(k)];
            const int c = ids[ring][static_cast<std::size_t>(j)];
            const int e = ids[ring][static_cast<std::size_t>(k)];
            const Vec3 mid = (p[static_cast<std::size_t>(a)] + p[static_cast<std::size_t>(e)]) * 0.5f;
            b.Triangle(0, a, c, e, outward(mid));
            if (a != d) b.Triangle(0, a, e, d, outward(mid));
        }
    }
    return b.Finish(std::move(name), true);
}

}  // namespace

std::unique_ptr<Mesh> GroundMarker() {
    return Marker("GroundMarker", [](Vec3 v) { return v; }, [](Vec3) { return Vec3::Up(); });
}

std::unique_ptr<Mesh> CornerMarker(bool bendIn) {
    // Each half turns by 45 degrees about z, so the halves lie on the two faces of a right-angled edge.
    const float s = std::sqrt(0.5f);
    const float bend = bendIn ? 1.0f : -1.0f;
    return Marker(
        bendIn ? "CornerInMarker" : "CornerOutMarker",
        [s, bend](Vec3 v) { return Vec3{v.x * s, bend * std::abs(v.x) * s, v.z}; },
        [s, bend](Vec3 mid) { return Vec3{(mid.x < 0.0f ? -s : s) * -bend, s, 0.0f}; });
}

}  // namespace tako::models
