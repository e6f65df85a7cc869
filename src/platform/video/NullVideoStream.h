#pragma once

#include "platform/video/IVideoStream.h"

namespace tako {

// A clip that "plays" without decoding (headless runs): it is ready at once, shows nothing and lasts the
// length its container header states, so runs are fast and repeat exactly.
class NullVideoStream final : public IVideoStream {
public:
    explicit NullVideoStream(VideoInfo info) : _info(std::move(info)) {}

    const VideoInfo& Info() const override { return _info; }
    bool ShowsFrames() const override { return false; }
    bool IsReady() override { return true; }
    void Present(double, StreamingTexture&) override {}
    void Rewind() override {}
    std::optional<std::string> Failure() override { return std::nullopt; }
    bool RanOutBefore(double) override { return false; }
    int ShownFrame() const override { return -1; }

private:
    VideoInfo _info;
};

}  // namespace tako
