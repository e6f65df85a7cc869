/*
 * Passes an address to the desktop's opener program in a child process, or just records it in a
 * list guarded by a mutex; the desktop path leaves the wait for the child's exit to a detached
 * thread, so the caller does not block on it.
 */
#include "platform/services/UrlOpener.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/io/Log.h"

#if defined(__unix__) || defined(__APPLE__)
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace tako {

DesktopUrlOpener::DesktopUrlOpener()
#if defined(__APPLE__)
    : _program("open") {
}
#else
    : _program("xdg-open") {
}
#endif

bool DesktopUrlOpener::Open(const std::string& url) {
#if defined(__unix__) || defined(__APPLE__)
    // posix_spawnp wants writable char* arguments, so both strings are copied into local buffers
    // that last through the call.
    std::string programArg = _program;
    std::string urlArg = url;
    char* argv[] = {programArg.data(), urlArg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, _program.c_str(), nullptr, nullptr, argv, environ);
    // The error number comes back as the return value, not in errno. Success says only that the
    // program was started; its exit status is dropped.
    if (rc != 0) {
        Log::PlatformWarning("OpenUrl: could not start " + _program + ": " + std::strerror(rc));
        return false;
    }
    // Reap the opener when it exits so no zombie is left behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
#else
    Log::PlatformWarning("OpenUrl: no web page opener on this platform");
    (void)url;
    return false;
#endif
}

bool RecordingUrlOpener::Open(const std::string& url) {
    std::lock_guard lock(_mutex);
    _opened.push_back(url);
    return true;
}

std::vector<std::string> RecordingUrlOpener::Opened() const {
    std::lock_guard lock(_mutex);
    return _opened;
}

}  // namespace tako
