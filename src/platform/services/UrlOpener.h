#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tako {

// Hands an address that System::OpenUrl has already checked to whatever shows web pages.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // True when the request was handed over.
    virtual bool Open(const std::string& url) = 0;
};

// Desktop: runs the desktop's opener program ("xdg-open"; "open" on macOS) directly with the address as its
// single argument, never through a shell, and reaps it in the background.
class DesktopUrlOpener final : public IUrlOpener {
public:
    DesktopUrlOpener();
    // Another opener program (looked up on PATH unless it contains a '/').
    explicit DesktopUrlOpener(std::string program) : _program(std::move(program)) {}

    bool Open(const std::string& url) override;

private:
    std::string _program;
};

// Test and headless opener: remembers every address, opens nothing.
class RecordingUrlOpener final : public IUrlOpener {
public:
    bool Open(const std::string& url) override;
    std::vector<std::string> Opened() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _opened;
};

}  // namespace tako
