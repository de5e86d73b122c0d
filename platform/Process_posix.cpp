#include "platform/Process.h"

#include "platform/FileOps.h"
#include "platform/ProgramLookup.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <utility>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr std::size_t kTailBytes = 8192;

bool isExecutableFile(const PathString& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

QString text(const PathString& p) { return toDisplay(p); }

QString lastLineOf(const std::string& bytes)
{
    std::size_t end = bytes.size();
    while (end > 0) {
        while (end > 0 && (bytes[end - 1] == '\n' || bytes[end - 1] == '\r' || bytes[end - 1] == ' '))
            --end;
        if (end == 0)
            break;
        const std::size_t nl = bytes.rfind('\n', end - 1);
        const std::size_t from = nl == std::string::npos ? 0 : nl + 1;
        // Progress output overwrites itself with "\r"; keep the last state.
        const std::size_t cr = bytes.rfind('\r', end - 1);
        const std::size_t start = (cr != std::string::npos && cr >= from) ? cr + 1 : from;
        if (end > start)
            return QString::fromLocal8Bit(bytes.data() + start, qsizetype(end - start)).trimmed();
        end = start > 0 ? start - 1 : 0;
    }
    return {};
}

long long nowMs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

} // namespace

struct Process::State {
    int pid = -1;
    int pidfd = -1;
    int out = -1;
    int err = -1;
    bool exited = false;
    bool activity = false;
    bool keepWholeOutput = false;
    int code = -1;
    int signal = 0;
    std::string outTail;
    std::string errTail;
    QString error;
};

Process::Process()
    : s_(std::make_unique<State>())
{
}

QString Process::errorString() const { return s_->error; }
bool Process::hasExited() const { return s_->exited; }
bool Process::exitedNormally() const { return s_->exited && s_->signal == 0; }
int Process::exitCode() const { return s_->code; }
int Process::exitSignal() const { return s_->signal; }

Process::~Process()
{
    if (s_->pid > 0 && !s_->exited)
        kill();
    closeAll();
}

namespace {

QString cannotStart(const PathString& program, int error)
{
    return QCoreApplication::translate("Process", "Cannot start \"%1\": %2")
        .arg(text(program), QString::fromLocal8Bit(std::strerror(error)));
}

// Why program cannot be started in workingFolder, as far as can be told
// before trying; empty when nothing stands in the way.
QString startRefusal(const PathString& program, const PathString& workingFolder)
{
    // A link to a folder is a working folder as good as the folder.
    if (workingFolder.empty() || !fileops::leadsToFolder(workingFolder))
        return QCoreApplication::translate("Process", "The folder \"%1\" does not exist.").arg(text(workingFolder));
    if (!isExecutableFile(program))
        return QCoreApplication::translate("Process", "\"%1\" is not a program that can be started.")
            .arg(text(program));
    return {};
}

// The child's standard output and error, and the pipe through which it
// reports a failed exec (it closes unread when the exec succeeds). Each
// pair is {read end, write end}, all close-on-exec; closes whatever is
// still open when it goes.
struct ChildPipes {
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    int report[2] = {-1, -1};

    ChildPipes() = default;
    ChildPipes(const ChildPipes&) = delete;
    ChildPipes& operator=(const ChildPipes&) = delete;
    ~ChildPipes()
    {
        for (int* fd : {&out[0], &out[1], &err[0], &err[1], &report[0], &report[1]})
            closeEnd(*fd);
    }
    // 0, or why they could not all be made.
    int open()
    {
        for (int* pair : {out, err, report})
            if (::pipe2(pair, O_CLOEXEC) != 0)
                return errno;
        return 0;
    }
    static void closeEnd(int& fd)
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    // The read end, which the caller now owns.
    static int takeReadEnd(int* pair) { return std::exchange(pair[0], -1); }
};

// What the child runs between vfork and exec: only system calls, on
// memory it borrows from us, and never a return. Tells why through
// reportFd when it cannot exec.
[[noreturn]] void execChild(pid_t parent, const char* program, char* const* argv, const char* folder, int outFd,
                            int errFd, int reportFd)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(127); // we were orphaned before the request took hold
    ::setpgid(0, 0);
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull < 0 || ::dup2(devNull, 0) < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0
        || ::chdir(folder) != 0) {
        const int e = errno;
        [[maybe_unused]] auto n = ::write(reportFd, &e, sizeof e);
        ::_exit(127);
    }
    // Signals the program ignores must not stay ignored for the child;
    // the ones it catches fall back to their defaults at the exec.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        ::sigaction(sig, &dfl, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(program, argv, environ);
    const int e = errno;
    [[maybe_unused]] auto n = ::write(reportFd, &e, sizeof e);
    ::_exit(127);
}

// Starts program with arguments in workingFolder, its output going to the
// pipes' write ends, which are closed here. The child's pid, or -1 with
// errno set.
pid_t spawnChild(const PathString& program, const std::vector<PathString>& arguments,
                 const PathString& workingFolder, ChildPipes& pipes)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // Not posix_spawn: the child must ask to die with us, so that an
    // archiver never outlives a Trelvik that was killed. vfork, as
    // posix_spawn itself does: the child borrows our memory until it execs,
    // so a start costs the same however large Trelvik is. Every signal stays
    // blocked across it, so no handler of ours can run in the child, and the
    // child makes only system calls before its exec.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    const pid_t parent = ::getpid();
    const char* const programPath = program.c_str();
    const char* const folderPath = workingFolder.c_str();
    char* const* const argvData = argv.data();
    const int reportFd = pipes.report[1];
    const int outFd = pipes.out[1];
    const int errFd = pipes.err[1];
    const pid_t pid = ::vfork();
    if (pid == 0)
        execChild(parent, programPath, argvData, folderPath, outFd, errFd, reportFd);
    const int forkErrno = errno;
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    for (int* pair : {pipes.report, pipes.out, pipes.err})
        ChildPipes::closeEnd(pair[1]);
    if (pid > 0)
        ::setpgid(pid, pid); // also here, so a kill right after start reaches the group
    errno = forkErrno;
    return pid;
}

// Why the child that pid is could not exec, as it reported through
// reportFd (0 once it has); a child that failed is reaped.
int childExecError(pid_t pid, int reportFd)
{
    int childErrno = 0;
    ssize_t n;
    while ((n = ::read(reportFd, &childErrno, sizeof childErrno)) < 0 && errno == EINTR) {}
    if (n != ssize_t(sizeof childErrno))
        childErrno = 0;
    if (childErrno != 0) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }
    return childErrno;
}

} // namespace

bool Process::start(const PathString& program, const std::vector<PathString>& arguments,
                    const PathString& workingFolder)
{
    s_->error.clear();
    if (s_->pid > 0) {
        s_->error = QCoreApplication::translate("Process", "A program is already running.");
        return false;
    }
    s_->error = startRefusal(program, workingFolder);
    if (!s_->error.isEmpty())
        return false;

    ChildPipes pipes;
    if (const int e = pipes.open(); e != 0) {
        s_->error = cannotStart(program, e);
        return false;
    }
    const pid_t pid = spawnChild(program, arguments, workingFolder, pipes);
    const int rc = pid < 0 ? errno : childExecError(pid, pipes.report[0]);
    if (rc != 0) {
        s_->error = cannotStart(program, rc);
        return false;
    }

    s_->pid = pid;
    s_->out = ChildPipes::takeReadEnd(pipes.out);
    s_->err = ChildPipes::takeReadEnd(pipes.err);
    ::fcntl(s_->out, F_SETFL, ::fcntl(s_->out, F_GETFL) | O_NONBLOCK);
    ::fcntl(s_->err, F_SETFL, ::fcntl(s_->err, F_GETFL) | O_NONBLOCK);
    s_->pidfd = int(::syscall(SYS_pidfd_open, pid, 0)); // -1 on old kernels: then exit is checked on each wake-up
    s_->exited = false;
    s_->code = -1;
    s_->signal = 0;
    s_->outTail.clear();
    s_->errTail.clear();
    return true;
}

void Process::readAvailable()
{
    char buf[4096];
    for (int* fd : {&s_->out, &s_->err}) {
        std::string& tail = fd == &s_->out ? s_->outTail : s_->errTail;
        while (*fd >= 0) {
            const ssize_t n = ::read(*fd, buf, sizeof buf);
            if (n > 0) {
                s_->activity = true;
                tail.append(buf, std::size_t(n));
                if (tail.size() > 2 * kTailBytes && !(fd == &s_->out && s_->keepWholeOutput))
                    tail.erase(0, tail.size() - kTailBytes);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0) { // every writer has closed it
                ::close(*fd);
                *fd = -1;
            }
            break;
        }
    }
}

bool Process::waitForExit(int ms)
{
    if (s_->pid <= 0 || s_->exited)
        return s_->exited;
    const long long deadline = nowMs() + std::max(ms, 0);
    for (;;) {
        readAvailable();
        // Seen ended but not yet reaped, so that its process group cannot
        // have been handed to anyone else: whatever it started and left
        // behind is ended with it.
        siginfo_t info{};
        if (::waitid(P_PID, id_t(s_->pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == s_->pid) {
            ::kill(-s_->pid, SIGKILL);
            int status = 0;
            while (::waitpid(s_->pid, &status, 0) < 0 && errno == EINTR) {}
            readAvailable();
            s_->exited = true;
            if (WIFEXITED(status))
                s_->code = WEXITSTATUS(status);
            else if (WIFSIGNALED(status))
                s_->signal = WTERMSIG(status);
            return true;
        }
        const long long left = deadline - nowMs();
        if (left <= 0)
            return false;
        pollfd fds[3];
        nfds_t n = 0;
        for (int fd : {s_->pidfd, s_->out, s_->err})
            if (fd >= 0)
                fds[n++] = pollfd{fd, POLLIN, 0};
        // Without a pidfd the end of the child shows only on a wake-up; keep those short.
        const int slice = s_->pidfd >= 0 ? int(left) : int(std::min(left, 10LL));
        ::poll(fds, n, slice);
    }
}

void Process::keepWholeOutput() { s_->keepWholeOutput = true; }
const std::string& Process::standardOutput() const { return s_->outTail; }

bool Process::takeActivity()
{
    const bool had = s_->activity;
    s_->activity = false;
    return had;
}

QString Process::lastOutputLine() const
{
    const QString err = lastLineOf(s_->errTail);
    return err.isEmpty() ? lastLineOf(s_->outTail) : err;
}

void Process::kill()
{
    if (s_->pid <= 0 || s_->exited)
        return;
    ::kill(-s_->pid, SIGKILL);
    ::kill(s_->pid, SIGKILL);
    int status = 0;
    while (::waitpid(s_->pid, &status, 0) < 0 && errno == EINTR) {}
    s_->exited = true;
    s_->signal = SIGKILL;
    readAvailable();
}

namespace {

// Calls member(pid text, fields) for every process in process group pgid, with
// the fields of its /proc stat after the state letter (fields[0] ppid, [1]
// pgrp, [10] utime, [11] stime, [12] cutime, [13] cstime); false when /proc
// cannot be read.
template <typename Member> bool forEachGroupMember(int pgid, Member&& member)
{
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return false;
    char buf[1024];
    while (const dirent* e = ::readdir(proc)) {
        if (e->d_name[0] < '1' || e->d_name[0] > '9')
            continue;
        const std::string path = std::string("/proc/") + e->d_name + "/stat";
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        const ssize_t n = ::read(fd, buf, sizeof buf - 1);
        ::close(fd);
        if (n <= 0)
            continue;
        buf[n] = 0;
        // After the command's closing parenthesis: state, ppid, pgrp, ...
        const char* p = std::strrchr(buf, ')');
        if (!p)
            continue;
        long long fields[15] = {};
        int got = 0;
        char* end = nullptr;
        p += 2; // ") " then the state letter
        ++p;
        for (; got < 15 && *p; ++got) {
            fields[got] = std::strtoll(p, &end, 10);
            if (end == p)
                break;
            p = end;
        }
        if (got >= 14 && fields[1] == pgid)
            member(e->d_name, fields);
    }
    ::closedir(proc);
    return true;
}

// The "rchar" line of /proc/<pid>/io: every byte the process has read, from
// files and pipes alike; -1 when it cannot be read.
long long bytesReadBy(const char* pid)
{
    const std::string path = std::string("/proc/") + pid + "/io";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char buf[512];
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0)
        return -1;
    buf[n] = 0;
    const char* at = std::strstr(buf, "rchar:");
    return at ? std::strtoll(at + 6, nullptr, 10) : -1;
}

} // namespace

qint64 Process::groupCpuMs() const
{
    if (s_->pid <= 0 || s_->exited)
        return -1;
    static const long ticks = ::sysconf(_SC_CLK_TCK);
    if (ticks <= 0)
        return -1;
    long long total = 0;
    const bool read = forEachGroupMember(s_->pid, [&](const char*, const long long* fields) {
        total += fields[10] + fields[11] + fields[12] + fields[13];
    });
    return read ? total * 1000 / ticks : -1;
}

qint64 Process::groupBytesRead() const
{
    if (s_->pid <= 0 || s_->exited)
        return -1;
    long long total = 0;
    bool any = false;
    forEachGroupMember(s_->pid, [&](const char* pid, const long long*) {
        if (const long long n = bytesReadBy(pid); n >= 0) {
            total += n;
            any = true;
        }
    });
    return any ? total : -1;
}

void Process::closeAll()
{
    for (int* fd : {&s_->out, &s_->err, &s_->pidfd})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
}

std::vector<PathString> systemSearchPath() { return searchPathFolders(std::getenv("PATH")); }

PathString findProgram(const PathString& name, const std::vector<PathString>& searchPath,
                       const PathString& fallbackFolder)
{
    for (const auto& folder : searchPath)
        if (auto found = programInFolder(name, folder))
            return *found;
    if (!fallbackFolder.empty())
        if (auto found = programInFolder(name, fallbackFolder))
            return *found;
    return {};
}
