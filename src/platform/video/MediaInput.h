#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/video/VideoInfo.h"

struct AVFormatContext;
struct AVPacket;

namespace tako {

// A WebM (Matroska) clip opened for its video track. Opening reads the container's header only, nothing is
// decoded; packets are read on demand. The bytes come through the input's own file or memory reader, never
// through FFmpeg's protocols, and only the Matroska demuxer reads them, so a file name cannot make FFmpeg
// open anything else. Not thread-safe: one thread uses an input at a time.
class MediaInput {
public:
    // Throws VideoError when the file is missing or unreadable, is not WebM, has no video track, or its
    // track has a codec other than VP8, VP9 or AV1, no usable frame size or no length.
    static std::unique_ptr<MediaInput> OpenFile(const std::filesystem::path& file);
    // A clip of the content folder by its path with extension ("video/intro.webm"); a path that leaves the
    // folder is refused the same way.
    static std::unique_ptr<MediaInput> OpenContent(std::string_view clip);
    // The same over bytes in memory.
    static std::unique_ptr<MediaInput> OpenBytes(std::vector<std::uint8_t> bytes);
    ~MediaInput();
    MediaInput(const MediaInput&) = delete;
    MediaInput& operator=(const MediaInput&) = delete;

    const VideoInfo& Info() const;
    AVFormatContext* Format() const;
    int StreamIndex() const;
    // The start of the track in the stream's time base (its first timestamp).
    std::int64_t StartTimestamp() const;

    // The next packet of the video track into `packet` (unreferenced first); false at the end of the file.
    // Throws VideoError when the file cannot be read on.
    bool ReadVideoPacket(AVPacket* packet);
    // Back to the track's first packet. Throws VideoError when the container cannot seek there.
    void SeekToStart();

private:
    struct Impl;
    explicit MediaInput(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

// The error text of an FFmpeg error code.
std::string FfmpegErrorText(int code);

}  // namespace tako
