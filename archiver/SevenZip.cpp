#include "SevenZip.h"

#include "Messages.h"
#include "platform/ProgramLookup.h"
#include "platform/ShortenedPath.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace standin {

namespace {

constexpr int kProgressSeconds = 5;

bool isExecutableFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The last non-empty line of text, as the one-line reason.
std::string lastLine(const std::string& text)
{
    std::size_t end = text.size();
    while (end > 0) {
        while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r' || text[end - 1] == ' '))
            --end;
        const std::size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
        const std::size_t from = start == std::string::npos ? 0 : start + 1;
        if (end > from)
            return text.substr(from, end - from);
        if (start == std::string::npos)
            break;
        end = start;
    }
    return {};
}

// Lines of text without their line ends, empty ones left out.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t to = text.find('\n', from);
        if (to == std::string::npos)
            to = text.size();
        std::string line = text.substr(from, to - from);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
        from = to + 1;
    }
    return lines;
}
} // namespace

std::string sevenZipCause(const std::string& errors)
{
    // 7-Zip reports a file it cannot read as
    //   WARNING: errno=40 : Too many levels of symbolic links
    //   ./d/loop/loop/...
    const std::vector<std::string> lines = linesOf(errors);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string& l = lines[i];
        const auto at = l.find("errno=");
        if (at == std::string::npos)
            continue;
        const int err = std::atoi(l.c_str() + at + 6);
        std::string path = lines[i + 1];
        const std::string shown = path.rfind("./", 0) == 0 ? path.substr(2) : path;
        return "cannot read " + quotedPath(shown) + ": " + readCause(path, err);
    }
    return paths::shortenedPath(lastLine(errors), 2 * paths::kShownPathLimit);
}

std::string programOnPath(const std::string& name, const std::string& fallback)
{
    return findProgramOnPath(name, std::getenv("PATH")).value_or(fallback);
}

std::string sevenZipProgram() { return programOnPath("7zz", "/usr/bin/7zz"); }

std::string sfxModule()
{
    for (const char* candidate : {"/usr/lib/p7zip/7zCon.sfx", "/usr/lib/7zip/7zCon.sfx"}) {
        struct stat st {};
        if (::stat(candidate, &st) == 0 && S_ISREG(st.st_mode))
            return candidate;
    }
    return {};
}

std::optional<Failure> runTool(const std::string& label, const std::string& program,
                               const std::vector<std::string>& args, const std::string& workingFolder, bool firstLine)
{
    if (!isExecutableFile(program))
        return Failure{kFatal, label + " (" + program + ") is not installed"};

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int errPipe[2];
    if (::pipe2(errPipe, O_CLOEXEC) != 0)
        return Failure{kFatal, "cannot start " + label + ": " + std::strerror(errno)};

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
        return Failure{kFatal, "cannot start " + label + ": " + std::strerror(spawned)};
    }

    std::string errors;
    char buf[4096];
    int quietSeconds = 0;
    for (;;) {
        // Tools that print no progress of their own (NSIS compresses a large
        // MOD for a while in silence) get a line now and then, so that a
        // caller waiting on us sees life.
        pollfd readable{errPipe[0], POLLIN, 0};
        if (::poll(&readable, 1, 1000) == 0) {
            if (++quietSeconds % kProgressSeconds == 0) {
                std::printf("%s: working (%d s)\n", label.c_str(), quietSeconds);
                std::fflush(stdout);
            }
            continue;
        }
        const ssize_t n = ::read(errPipe[0], buf, sizeof buf);
        if (n > 0)
            errors.append(buf, std::size_t(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(errPipe[0]);

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return std::nullopt;

    const std::vector<std::string> lines = linesOf(errors);
    std::string reason = !firstLine ? sevenZipCause(errors) : lines.empty() ? std::string() : lines.front();
    if (reason.empty())
        reason = WIFEXITED(status) ? "failed with exit code " + std::to_string(WEXITSTATUS(status))
                                   : "stopped by signal " + std::to_string(WTERMSIG(status));
    // 7-Zip's "not enough memory" has the same number in RAR's list.
    const int code = WIFEXITED(status) && WEXITSTATUS(status) == 8 ? 8 : kFatal;
    return Failure{code, label + ": " + reason};
}

} // namespace standin
