/*
 * Fills the content folder the video tests play from. The first call of VideoTestContent creates a
 * temporary folder and writes the clips into it; later calls return the same path. The counting
 * clip is encoded frame by frame, then its bytes are read back and cut to make the damaged clips,
 * so it has to be finished before them.
 */
#include "VideoTestClips.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "support/TempDir.h"
#include "tools/introclip/ClipWriter.h"

namespace tako::test {

namespace {

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The stream iterators take each byte as it is, whitespace included. A file that cannot be
    // opened yields an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Frame k of the counting clip, top row first.
std::vector<std::uint8_t> CountFrame(int k) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kCountWidth) * kCountHeight * 4);
    for (int y = 0; y < kCountHeight; ++y) {
        const ClipColor c = y < kCountHeight / 2 ? CountTop(k) : kCountBottom;
        for (int x = 0; x < kCountWidth; ++x) {
            // Rows follow one another at four bytes a pixel: x = 1, y = 2 starts at (2 * 64 + 1) *
            // 4 = 516.
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kCountWidth + x) * 4];
            p[0] = static_cast<std::uint8_t>(c.r);
            p[1] = static_cast<std::uint8_t>(c.g);
            p[2] = static_cast<std::uint8_t>(c.b);
            p[3] = 255;
        }
    }
    return rgba;
}

void WriteClips(const std::filesystem::path& dir) {
    ClipSettings count;
    count.width = kCountWidth;
    count.height = kCountHeight;
    count.framesPerSecond = kCountRate;
    count.quality = 4;
    count.keyframeEvery = 4;
    {
        ClipWriter writer(dir / "count.webm", count);
        for (int k = 0; k < kCountFrames; ++k) writer.Add(CountFrame(k));
        writer.Finish();
    }
    ClipSettings ffv1 = count;
    ffv1.encoder = "ffv1";
    ffv1.container = "matroska";
    {
        ClipWriter writer(dir / "ffv1.mkv", ffv1);
        writer.Add(CountFrame(0));
        writer.Finish();
    }
    WriteBytes(dir / "empty.webm", {});
    std::vector<std::uint8_t> garbage(4096);
    // The fixed start value gives the same bytes on every run.
    std::uint32_t state = 12345;
    for (std::uint8_t& b : garbage) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(state >> 24);
    }
    WriteBytes(dir / "garbage.webm", garbage);
    const std::vector<std::uint8_t> whole = ReadBytes(dir / "count.webm");
    // Whole-byte lengths: a clip of 1000 bytes would be cut to 600 here and to 200 below.
    WriteBytes(dir / "truncated.webm", {whole.begin(), whole.begin() + static_cast<long>(whole.size() * 3 / 5)});
    WriteBytes(dir / "cut-header.webm", {whole.begin(), whole.begin() + static_cast<long>(whole.size() / 5)});
    std::filesystem::copy_file(SourceContent() / "video" / "intro.webm", dir / "intro.webm");
}

}  // namespace

// Frame 0 is (20, 220, 90) and frame 9 is (218, 58, 90), so the ten frames fit the bytes
// CountFrame casts to. A twelfth would need a red of 262 and wrap.
ClipColor CountTop(int frame) { return {20 + 22 * frame, 220 - 18 * frame, 90}; }

std::filesystem::path SourceContent() { return TAKO_SOURCE_CONTENT_DIR; }

const std::filesystem::path& VideoTestContent() {
    static const testing::TempDir root("tako-video");
    static const bool written = [] {
        std::filesystem::create_directories(root / "video");
        WriteClips(root / "video");
        return true;
    }();
    (void)written;
    return root.Path();
}

}  // namespace tako::test
