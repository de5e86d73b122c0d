/*
 * Runs the program through posix_spawn, with standard input from /dev/null, standard error into a
 * pipe and standard output inherited. It reads that pipe to end of file, reporting each silent
 * second, then reaps the child for its exit code or signal.
 */
#include "platform/ChildRun.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace childrun {

Ending run(const std::string& program, const std::vector<std::string>& args, const std::string& workingFolder,
           const std::function<void(int quietSeconds)>& quietSecond)
{
    Ending ending;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int errPipe[2];
    // Both ends are close-on-exec; dup2 onto descriptor 2 gives the child a copy without that
    // flag, so only its standard error stays open.
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        ending.startError = errno;
        return ending;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(errPipe[1]);
    if (spawned != 0) {
        ::close(errPipe[0]);
        ending.startError = spawned;
        return ending;
    }

    char buf[4096];
    int quietSeconds = 0;
    for (;;) {
        pollfd readable{errPipe[0], POLLIN, 0};
        // Each 1000 ms timeout with nothing to read is one more quiet second; the count never
        // resets, so three silent seconds give calls with 1, 2 and 3.
        if (::poll(&readable, 1, 1000) == 0) {
            quietSecond(++quietSeconds);
            continue;
        }
        const ssize_t n = ::read(errPipe[0], buf, sizeof buf);
        if (n > 0)
            ending.errors.append(buf, std::size_t(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(errPipe[0]);

    int status = 0;
    // Retried while interrupted, so the status belongs to the ended child.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    ending.exited = WIFEXITED(status);
    ending.exitCode = ending.exited ? WEXITSTATUS(status) : 0;
    ending.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return ending;
}

} // namespace childrun
