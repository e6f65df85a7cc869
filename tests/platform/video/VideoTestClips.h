#pragma once

#include <filesystem>

namespace tako::test {

struct ClipColor {
    int r = 0, g = 0, b = 0;
};

// Clips made for the tests, in a content folder of their own (made once per test program):
//   video/intro.webm      our intro clip, copied from the source tree
//   video/count.webm      kCountFrames frames at kCountRate per second, kCountWidth x kCountHeight: frame k is
//                         CountTop(k) above the middle and kCountBottom below it
//   video/ffv1.mkv        a Matroska clip in a codec the player does not decode
//   video/empty.webm, video/garbage.webm   no file of any kind
//   video/truncated.webm  count.webm cut after its header and a few frames
//   video/cut-header.webm count.webm cut inside its header
inline constexpr int kCountRate = 10;
inline constexpr int kCountFrames = 10;
inline constexpr int kCountWidth = 64;
inline constexpr int kCountHeight = 48;
inline constexpr ClipColor kCountBottom{40, 70, 200};
ClipColor CountTop(int frame);

const std::filesystem::path& VideoTestContent();
// The source tree's content folder.
std::filesystem::path SourceContent();

}  // namespace tako::test
