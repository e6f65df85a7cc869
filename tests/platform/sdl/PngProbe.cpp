// tako_png_probe FILE X Y: prints "R G B" of the pixel at (X, Y) from the top-left of a PNG, or fails.
// tako_png_probe --changed BEFORE AFTER X Y RADIUS: prints the share (0 to 1) of the pixels within RADIUS of
// (X, Y) whose colour differs between two PNGs of one size by more than 48 in a channel.
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct Image {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    const unsigned char* At(int x, int y) const { return pixels.get() + (static_cast<long>(y) * w + x) * 4; }
};

bool Load(const char* path, Image& image) {
    int n = 0;
    image.pixels.reset(stbi_load(path, &image.w, &image.h, &n, 4));
    if (image.pixels == nullptr) std::fprintf(stderr, "tako_png_probe: cannot read %s\n", path);
    return image.pixels != nullptr;
}

int Changed(char** argv) {
    Image before, after;
    if (!Load(argv[2], before) || !Load(argv[3], after)) return 1;
    if (before.w != after.w || before.h != after.h) {
        std::fprintf(stderr, "tako_png_probe: %dx%d and %dx%d differ in size\n", before.w, before.h, after.w, after.h);
        return 1;
    }
    const int cx = std::atoi(argv[4]);
    const int cy = std::atoi(argv[5]);
    const int r = std::atoi(argv[6]);
    int inside = 0, changed = 0;
    for (int y = cy - r; y <= cy + r; ++y) {
        for (int x = cx - r; x <= cx + r; ++x) {
            if (x < 0 || y < 0 || x >= before.w || y >= before.h || (x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r)
                continue;
            ++inside;
            const unsigned char* a = before.At(x, y);
            const unsigned char* b = after.At(x, y);
            for (int c = 0; c < 3; ++c) {
                if (std::abs(a[c] - b[c]) > 48) {
                    ++changed;
                    break;
                }
            }
        }
    }
    if (inside == 0) {
        std::fprintf(stderr, "tako_png_probe: no pixel within %d of (%d, %d)\n", r, cx, cy);
        return 1;
    }
    std::printf("%.3f\n", static_cast<double>(changed) / inside);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 7 && std::strcmp(argv[1], "--changed") == 0) return Changed(argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: tako_png_probe FILE X Y | tako_png_probe --changed BEFORE AFTER X Y RADIUS\n");
        return 2;
    }
    Image image;
    if (!Load(argv[1], image)) return 1;
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    if (x < 0 || y < 0 || x >= image.w || y >= image.h) {
        std::fprintf(stderr, "tako_png_probe: (%d, %d) is outside %dx%d\n", x, y, image.w, image.h);
        return 1;
    }
    const unsigned char* p = image.At(x, y);
    std::printf("%d %d %d\n", p[0], p[1], p[2]);
    return 0;
}
