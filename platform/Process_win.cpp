/*
 * Runs one child program on Windows with its standard input on NUL and its output and error read
 * through pipes, inside a job object that ends the child and all it starts. start creates the
 * pipes, the job and a suspended child, puts the child in the job and only then lets it run.
 * waitForExit and kill read the pipes through readAvailable into two bounded tails, which
 * lastOutputLine and standardOutput read. While the child runs, the job reports CPU time and bytes
 * read for the whole group. closeAll releases every handle, and start calls it before each new
 * run.
 */
#include "platform/Process.h"

#include "platform/ArgumentQuoting.h"
#include "platform/FileOps.h"
#include "platform/NativeBytes.h"
#include "platform/ProgramLookup.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <algorithm>
#include <string>
#include <windows.h>

namespace {

// Once a read leaves a tail over twice this size (16384 bytes), the tail is cut back to its last
// 8192 bytes.
constexpr std::size_t kTailBytes = 8192;
// What a child ended by kill() shows as its signal, as SIGKILL on POSIX.
constexpr int kKilled = 9;

QString text(const PathString& p) { return toDisplay(p); }

// Asks the system for the message text of a Win32 error and lets it allocate the buffer; when it
// has none (n is 0), the text falls back to "error " and the number.
QString systemText(DWORD error)
{
    wchar_t* said = nullptr;
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                         | FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&said), 0, nullptr);
    QString result = n ? QString::fromWCharArray(said, int(n)).trimmed() : QStringLiteral("error %1").arg(error);
    ::LocalFree(said);
    return result;
}

// The stand-in archiver writes UTF-8, a real RAR the console's code page:
// text that is valid UTF-8 is taken as such (a code page's non-ASCII bytes
// seldom form it), anything else in the local code page.
QString childText(const char* bytes, qsizetype size)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes, size));
    return utf8.hasError() ? QString::fromLocal8Bit(bytes, size) : text;
}

// Walks back from the end: trailing newlines, carriage returns and spaces are skipped, then the
// line starts after the nearer of the last "\n" or "\r" before that point. For "a\r\nload
// 10%\rload 50%\r\n" the final "\r\n" is skipped, the "\n" puts the start at "load 10%", the later
// "\r" moves it to "load 50%", and that is returned.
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
        // The chosen bytes are decoded by childText, UTF-8 first, and trimmed.
        if (end > start)
            return childText(bytes.data() + start, qsizetype(end - start)).trimmed();
        end = start > 0 ? start - 1 : 0;
    }
    return {};
}

// Nulls the handle after closing it, so a second call does nothing; null means "no handle" in
// every State member.
void closeHandle(HANDLE& h)
{
    if (h) {
        ::CloseHandle(h);
        h = nullptr;
    }
}

} // namespace

struct Process::State {
    // The job holds the child and everything it starts: closing it (as the
    // system does when Trelvik ends, however it ends) ends them all.
    HANDLE job = nullptr;
    HANDLE process = nullptr;
    HANDLE out = nullptr;
    HANDLE err = nullptr;
    bool started = false;
    bool exited = false;
    // Set whenever readAvailable gets bytes and cleared by takeActivity, so it tells whether the
    // child wrote anything since the last look.
    bool activity = false;
    // Exempts only the standard output tail from trimming; the error tail is always cut.
    bool keepWholeOutput = false;
    // Stays -1 until a normal exit; an exit status of 0xC0000000 or above, or kill(), sets signal
    // instead.
    int code = -1;
    int signal = 0;
    // Raw bytes as read; they are decoded only when a last line is asked for.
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
    // A child still running is ended through its job before the handles are closed.
    if (s_->started && !s_->exited)
        kill();
    closeAll();
}

// Refuses while an earlier child is still running. Otherwise it frees what an earlier run left and
// checks the folder and program before creating anything. Each failure sets errorString and
// returns false, with every handle made so far closed.
bool Process::start(const PathString& program, const std::vector<PathString>& arguments,
                    const PathString& workingFolder)
{
    s_->error.clear();
    if (s_->started && !s_->exited) {
        s_->error = QCoreApplication::translate("Process", "A program is already running.");
        return false;
    }
    closeAll();
    if (workingFolder.empty() || !fileops::leadsToFolder(workingFolder)) {
        s_->error
            = QCoreApplication::translate("Process", "The folder \"%1\" does not exist.").arg(text(workingFolder));
        return false;
    }
    if (!fileops::isFile(program)) {
        s_->error
            = QCoreApplication::translate("Process", "\"%1\" is not a program that can be started.").arg(text(program));
        return false;
    }
    auto cannot = [&](DWORD error) {
        s_->error = QCoreApplication::translate("Process", "Cannot start \"%1\": %2").arg(text(program), systemText(error));
        return false;
    };

    // The child's ends are inheritable, ours are not; only they are handed
    // down, so that a child started on another thread at the same moment
    // never holds our pipes open.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    if (!::CreatePipe(&outRead, &outWrite, &inheritable, 0))
        return cannot(::GetLastError());
    if (!::CreatePipe(&errRead, &errWrite, &inheritable, 0)) {
        const DWORD e = ::GetLastError();
        closeHandle(outRead);
        closeHandle(outWrite);
        return cannot(e);
    }
    ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    // The child's standard input is the NUL device, so a program that reads input gets end-of-file
    // at once instead of waiting.
    HANDLE input = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING,
                                 0, nullptr);
    auto closeChildEnds = [&] {
        closeHandle(outWrite);
        closeHandle(errWrite);
        if (input != INVALID_HANDLE_VALUE)
            closeHandle(input);
    };
    // Common exit once the pipes exist: closes both ends of both pipes, the input and the job (if
    // made), then reports e.
    auto fail = [&](DWORD e) {
        closeChildEnds();
        closeHandle(outRead);
        closeHandle(errRead);
        closeHandle(s_->job);
        return cannot(e);
    };
    if (input == INVALID_HANDLE_VALUE) {
        input = nullptr;
        return fail(::GetLastError());
    }

    s_->job = ::CreateJobObjectW(nullptr, nullptr);
    if (!s_->job)
        return fail(::GetLastError());
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    // With this flag, closing the last handle to the job ends every process in it, which is what
    // the job field's comment relies on.
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    ::SetInformationJobObject(s_->job, JobObjectExtendedLimitInformation, &limits, sizeof limits);

    // This first call only reports the size a one-attribute list needs; the list is then built in
    // a buffer of that size.
    SIZE_T attributeBytes = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &attributeBytes);
    std::vector<char> attributeMemory(attributeBytes);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeMemory.data());
    HANDLE handedDown[] = {input, outWrite, errWrite};
    // The handle list narrows inheritance to these three handles. If building it fails, listed is
    // false, and the child starts without the list and inherits every inheritable handle of this
    // process.
    const bool listed = ::InitializeProcThreadAttributeList(attributes, 1, 0, &attributeBytes)
        && ::UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handedDown,
                                       sizeof handedDown, nullptr, nullptr);
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input;
    startup.StartupInfo.hStdOutput = outWrite;
    startup.StartupInfo.hStdError = errWrite;
    if (listed)
        startup.lpAttributeList = attributes;

    PathString commandLine = arguments::windowsCommandLine(program, arguments);
    PROCESS_INFORMATION info{};
    // Suspended until it is in the job, so that nothing it starts escapes.
    const DWORD flags = CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW
        | (listed ? EXTENDED_STARTUPINFO_PRESENT : 0);
    const BOOL created = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr,
                                          workingFolder.c_str(), &startup.StartupInfo, &info);
    // Read at once, because the calls below may overwrite the last error.
    const DWORD createError = ::GetLastError();
    if (listed)
        ::DeleteProcThreadAttributeList(attributes);
    if (!created)
        return fail(createError);
    // A child that cannot join the job is ended while still suspended and waited for, so no
    // process outside the job ever runs.
    if (!::AssignProcessToJobObject(s_->job, info.hProcess)) {
        const DWORD e = ::GetLastError();
        ::TerminateProcess(info.hProcess, 1);
        ::WaitForSingleObject(info.hProcess, INFINITE);
        ::CloseHandle(info.hThread);
        ::CloseHandle(info.hProcess);
        return fail(e);
    }
    ::ResumeThread(info.hThread);
    ::CloseHandle(info.hThread);
    // Our copies of the child's ends are closed here. The pipes then break only when the child and
    // all it started have exited, and readAvailable takes that as the end of each stream.
    closeChildEnds();

    s_->process = info.hProcess;
    s_->out = outRead;
    s_->err = errRead;
    s_->started = true;
    s_->exited = false;
    s_->code = -1;
    s_->signal = 0;
    s_->outTail.clear();
    s_->errTail.clear();
    return true;
}

// Drains each pipe without blocking, standard output first: PeekNamedPipe reports how many bytes
// wait, so ReadFile reads at most that (4096 per read) and never waits. A failed peek or read, or
// a zero-byte read, closes that pipe, and later calls skip it.
void Process::readAvailable()
{
    char buf[4096];
    for (HANDLE* pipe : {&s_->out, &s_->err}) {
        std::string& tail = pipe == &s_->out ? s_->outTail : s_->errTail;
        while (*pipe) {
            DWORD waiting = 0;
            if (!::PeekNamedPipe(*pipe, nullptr, 0, nullptr, &waiting, nullptr)) {
                closeHandle(*pipe); // every writer has closed it
                break;
            }
            if (waiting == 0)
                break;
            DWORD n = 0;
            if (!::ReadFile(*pipe, buf, std::min<DWORD>(waiting, sizeof buf), &n, nullptr) || n == 0) {
                closeHandle(*pipe);
                break;
            }
            s_->activity = true;
            tail.append(buf, n);
            // For example, 16500 held bytes are cut to 8192 by erasing the first 8308.
            if (tail.size() > 2 * kTailBytes && !(pipe == &s_->out && s_->keepWholeOutput))
                tail.erase(0, tail.size() - kTailBytes);
        }
    }
}

// Polls for up to ms milliseconds (a negative ms counts as 0) and reads the pipes between checks,
// so a child that fills a pipe never stalls on it. With ms 0 it reads once, checks once and
// returns. A child that was never started gives false.
bool Process::waitForExit(int ms)
{
    if (!s_->started || s_->exited)
        return s_->exited;
    const ULONGLONG deadline = ::GetTickCount64() + ULONGLONG(std::max(ms, 0));
    for (;;) {
        readAvailable();
        if (::WaitForSingleObject(s_->process, 0) == WAIT_OBJECT_0) {
            // Whatever it started and left behind ends with it.
            ::TerminateJobObject(s_->job, 1);
            // Takes what arrived between the first read and the exit, including what job members
            // wrote before they were ended.
            readAvailable();
            DWORD code = 0;
            ::GetExitCodeProcess(s_->process, &code);
            // Statuses at or above 0xC0000000 go to signal (as a negative int), so exitedNormally
            // is false for them; lower values are the exit code.
            s_->exited = true;
            // An exception that ended it shows as an NTSTATUS error code.
            if (code >= 0xC0000000u)
                s_->signal = int(code);
            else
                s_->code = int(code);
            return true;
        }
        const ULONGLONG now = ::GetTickCount64();
        // Waits in slices of at most 10 ms; a slice ends early when the process ends, and the
        // pipes are read again on every turn.
        if (now >= deadline)
            return false;
        // Pipes cannot be waited on together with the process: short slices.
        ::WaitForSingleObject(s_->process, DWORD(std::min<ULONGLONG>(deadline - now, 10)));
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

// The error stream's last line wins; standard output's is used only when stderr has none.
QString Process::lastOutputLine() const
{
    const QString err = lastLineOf(s_->errTail);
    return err.isEmpty() ? lastLineOf(s_->outTail) : err;
}

// Ends the whole job and waits for the child, so the final read sees everything written. The
// recorded signal is kKilled, not the status the job set.
void Process::kill()
{
    if (!s_->started || s_->exited)
        return;
    ::TerminateJobObject(s_->job, 1);
    ::WaitForSingleObject(s_->process, INFINITE);
    s_->exited = true;
    s_->signal = kKilled;
    readAvailable();
}

// Adds user and kernel time of every process the job has held; both come in 100-nanosecond units,
// so dividing by 10000 gives milliseconds (25000000 units give 2500). Returns -1 before start,
// after exit or when the query fails.
qint64 Process::groupCpuMs() const
{
    if (!s_->started || s_->exited)
        return -1;
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
    if (!::QueryInformationJobObject(s_->job, JobObjectBasicAccountingInformation, &info, sizeof info, nullptr))
        return -1;
    return (info.TotalUserTime.QuadPart + info.TotalKernelTime.QuadPart) / 10000;
}

// The job counts what its ended members read too: never less than POSIX's
// count, and never going back.
qint64 Process::groupBytesRead() const
{
    if (!s_->started || s_->exited)
        return -1;
    JOBOBJECT_BASIC_AND_IO_ACCOUNTING_INFORMATION info{};
    if (!::QueryInformationJobObject(s_->job, JobObjectBasicAndIoAccountingInformation, &info, sizeof info, nullptr))
        return -1;
    return qint64(info.IoInfo.ReadTransferCount);
}

// Closing the job here ends anything still in it. exited is left as it was; start resets it.
void Process::closeAll()
{
    closeHandle(s_->out);
    closeHandle(s_->err);
    closeHandle(s_->process);
    closeHandle(s_->job);
    s_->started = false;
}

// The first call returns the size needed including the terminating null, and the second the length
// written without it, which trims the string. The value is split by the shared Windows rules as
// UTF-8, and each folder is turned back into a PathString.
std::vector<PathString> systemSearchPath()
{
    const DWORD needed = ::GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (needed == 0)
        return {};
    PathString value(needed, L'\0');
    value.resize(::GetEnvironmentVariableW(L"PATH", value.data(), needed));
    std::vector<PathString> folders;
    for (const std::string& folder : searchPathFolders(nativeBytes(value).c_str()))
        folders.push_back(fromNativeBytes(folder));
    return folders;
}

// Tries the search folders in order and the fallback folder last; the first startable match wins,
// and an empty result means none was found.
PathString findProgram(const PathString& name, const std::vector<PathString>& searchPath,
                       const PathString& fallbackFolder)
{
    for (const auto& folder : searchPath)
        if (auto found = programInFolder(nativeBytes(name), nativeBytes(folder)))
            return fromNativeBytes(*found);
    if (!fallbackFolder.empty())
        if (auto found = programInFolder(nativeBytes(name), nativeBytes(fallbackFolder)))
            return fromNativeBytes(*found);
    return {};
}
