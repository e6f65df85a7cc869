// tako_png_probe FILE X Y: prints "R G B" of the pixel at (X, Y) from the top-left of a PNG, or fails.
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tako_png_probe FILE X Y\n");
        return 2;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(argv[1], &w, &h, &n, 4);
    if (pixels == nullptr) {
        std::fprintf(stderr, "tako_png_probe: cannot read %s\n", argv[1]);
        return 1;
    }
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    if (x < 0 || y < 0 || x >= w || y >= h) {
        std::fprintf(stderr, "tako_png_probe: (%d, %d) is outside %dx%d\n", x, y, w, h);
        stbi_image_free(pixels);
        return 1;
    }
    const unsigned char* p = pixels + (static_cast<long>(y) * w + x) * 4;
    std::printf("%d %d %d\n", p[0], p[1], p[2]);
    stbi_image_free(pixels);
    return 0;
}
