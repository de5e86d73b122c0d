// trelvik_testguard PROGRAM [ARGUMENT...]
//
// Runs one test program so that nothing it starts outlives it. CTest starts
// every test through this guard.
//
// The guard makes itself a child subreaper: a process the test starts that
// loses its parent (the test crashed, was aborted by QtTest's watchdog, or
// the process detached with setsid and a double fork) is re-parented to the
// guard rather than to init, so the guard can still find it. When the test
// program ends, however it ends, the guard ends everything still below it:
// SIGTERM, up to three seconds' grace, then SIGKILL, until nothing is left.
// Only then does it exit, so nothing is left holding CTest's output pipe.
//
// It exits with the test's status (128 + N when a signal N ended it, as a
// shell reports it). SIGTERM, SIGINT and SIGHUP sent to the guard are passed
// on to the test, and the clean-up follows as always. If the guard itself is
// killed outright, the test gets SIGKILL too (the parent-death signal).
//
// What it had to end is named on standard error, one line, so a test that
// leaves programs behind shows it.
//
// Plain POSIX and Linux calls only: it must not depend on what it guards.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

volatile sig_atomic_t testPid = 0;

void forwardSignal(int signal)
{
    const int saved = errno;
    if (testPid > 0)
        ::kill(pid_t(testPid), signal);
    errno = saved;
}

struct Child {
    pid_t pid;
    std::string name;
};

// The processes whose parent is this guard, read from /proc.
std::vector<Child> childrenOfThisProcess()
{
    std::vector<Child> found;
    const pid_t self = ::getpid();
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return found;
    while (const dirent* e = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(e->d_name, &end, 10);
        if (pid <= 0 || *end != '\0')
            continue;
        std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and ")".
        const auto open = line.find('(');
        const auto close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        long ppid = 0;
        rest >> state >> ppid;
        if (ppid == self)
            found.push_back({pid_t(pid), line.substr(open + 1, close - open - 1)});
    }
    ::closedir(proc);
    return found;
}

// Reaps every child that has ended, without waiting.
void reapEnded()
{
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

// Ends everything below the guard. Killing one process re-parents its own
// children to the guard, so this goes round until no child is left.
// Returns what was still running when the test ended.
std::vector<Child> endEverythingLeft()
{
    std::vector<Child> ended;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        reapEnded();
        const std::vector<Child> left = childrenOfThisProcess();
        if (left.empty())
            break;
        const bool graceOver = std::chrono::steady_clock::now() - start > std::chrono::seconds(3);
        for (const Child& c : left) {
            bool known = false;
            for (const Child& e : ended)
                known = known || e.pid == c.pid;
            if (!known)
                ended.push_back(c);
            // A newly re-parented process gets SIGTERM first too.
            ::kill(c.pid, graceOver ? SIGKILL : SIGTERM);
            ::kill(c.pid, SIGCONT);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    while (::waitpid(-1, nullptr, 0) > 0) {
    }
    return ended;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: trelvik_testguard PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        std::fprintf(stderr, "trelvik_testguard: cannot become a subreaper: %s\n", std::strerror(errno));
        return 2;
    }

    struct sigaction forward = {};
    forward.sa_handler = forwardSignal;
    sigemptyset(&forward.sa_mask);
    forward.sa_flags = SA_RESTART;
    for (const int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &forward, nullptr);

    const pid_t guard = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::fprintf(stderr, "trelvik_testguard: cannot start %s: %s\n", argv[1], std::strerror(errno));
        return 2;
    }
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != guard)
            ::_exit(127);
        for (const int s : {SIGTERM, SIGINT, SIGHUP})
            ::signal(s, SIG_DFL);
        ::execvp(argv[1], argv + 1);
        std::fprintf(stderr, "trelvik_testguard: cannot start %s: %s\n", argv[1], std::strerror(errno));
        ::_exit(127);
    }
    testPid = pid;

    // Orphans the test leaves while it runs are reaped at once, as init
    // would: a test that checks that a process it killed is gone must not
    // find it lingering as the guard's zombie.
    int status = 0;
    for (;;) {
        int s = 0;
        const pid_t ended = ::waitpid(-1, &s, 0);
        if (ended == pid) {
            status = s;
            break;
        }
        if (ended < 0 && errno != EINTR) {
            status = 2 << 8;
            break;
        }
    }
    testPid = 0;

    const std::vector<Child> left = endEverythingLeft();
    if (!left.empty()) {
        std::string names;
        for (const Child& c : left)
            names += (names.empty() ? "" : ", ") + c.name + " (" + std::to_string(c.pid) + ")";
        std::fprintf(stderr, "trelvik_testguard: ended %zu process%s the test left running: %s\n", left.size(),
                     left.size() == 1 ? "" : "es", names.c_str());
    }

    if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "trelvik_testguard: %s ended by signal %d (%s)\n", argv[1], WTERMSIG(status),
                     strsignal(WTERMSIG(status)));
        return 128 + WTERMSIG(status);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
