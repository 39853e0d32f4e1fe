#include "engine/base/HostProcess.hpp"

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace Engine::HostProcess {

void Prepare() {
    for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is this one, since the streams before it are open by now.
        int null = ::open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != stream) {
            ::dup2(null, stream);
            ::close(null);
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace Engine::HostProcess

#else

namespace Engine::HostProcess {

void Prepare() {}

} // namespace Engine::HostProcess

#endif
