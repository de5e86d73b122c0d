/*
 * Builds a quoted wide command line and starts the program suspended, with standard input on NUL,
 * standard output a duplicate of ours and standard error into a pipe. It puts the program in a job
 * that kills it when the job closes before letting it run. It then polls every 100 ms for the end
 * and for error output, and returns the exit code.
 */
#include "platform/ChildRun.h"

#include "platform/ArgumentQuoting.h"
#include "platform/Utf8Wide_win.h"

#include <windows.h>

namespace childrun {

namespace {

// Reads what the pipe holds now, without waiting; whether it held anything.
bool readAvailable(HANDLE pipe, std::string& into)
{
    bool got = false;
    char buf[4096];
    DWORD available = 0;
    // Stops when the pipe is empty or PeekNamedPipe fails, so it never blocks.
    while (::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        DWORD n = 0;
        if (!::ReadFile(pipe, buf, available < sizeof buf ? available : DWORD(sizeof buf), &n, nullptr) || n == 0)
            break;
        into.append(buf, n);
        got = true;
    }
    return got;
}

// Returns an inheritable duplicate, or nullptr for a null or invalid handle or a failed
// duplication; the caller closes it.
HANDLE inheritable(HANDLE handle)
{
    HANDLE copy = nullptr;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE
        || !::DuplicateHandle(::GetCurrentProcess(), handle, ::GetCurrentProcess(), &copy, 0, TRUE,
                              DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

} // namespace

Ending run(const std::string& program, const std::vector<std::string>& args, const std::string& workingFolder,
           const std::function<void(int quietSeconds)>& quietSecond)
{
    Ending ending;
    const std::wstring application = wideFromUtf8(program);
    std::vector<std::wstring> words;
    for (const auto& a : args)
        words.push_back(wideFromUtf8(a));
    std::wstring commandLine = arguments::windowsCommandLine(application, words);
    const std::wstring folder = wideFromUtf8(workingFolder);

    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE errRead = nullptr, errWrite = nullptr;
    // 1 << 16 = 65,536-byte buffer. Both ends start inheritable, then the read end is made not
    // inheritable so the child gets only the write end.
    if (!::CreatePipe(&errRead, &errWrite, &inherit, 1 << 16)) {
        ending.startError = errnoFor(::GetLastError());
        return ending;
    }
    ::SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    const HANDLE input = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                       OPEN_EXISTING, 0, nullptr);
    const HANDLE output = inheritable(::GetStdHandle(STD_OUTPUT_HANDLE));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = errWrite;
    // Without a console of our own (started by Trelvik) the tool gets none
    // either, rather than a window of its own.
    const DWORD flags = CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT
        | (::GetConsoleWindow() ? 0 : CREATE_NO_WINDOW);
    PROCESS_INFORMATION started{};
    // Inheriting handles is what passes the three standard handles to the child.
    const bool ok = ::CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr,
                                     folder.empty() ? nullptr : folder.c_str(), &startup, &started);
    // Saved before the CloseHandle calls below can change the last error.
    const DWORD startFailure = ok ? 0 : ::GetLastError();
    ::CloseHandle(errWrite);
    if (input != INVALID_HANDLE_VALUE)
        ::CloseHandle(input);
    if (output)
        ::CloseHandle(output);
    if (!ok) {
        ::CloseHandle(errRead);
        ending.startError = errnoFor(startFailure);
        return ending;
    }

    // Killed with the job's last handle, ours: when we are ended, the tool
    // is too. Inside Trelvik's job (where nesting is refused) that job
    // already ends both.
    const HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
    // If no job can be created, the program still runs, just not tied to this one.
    if (job) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        ::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        ::AssignProcessToJobObject(job, started.hProcess);
    }
    ::ResumeThread(started.hThread);
    ::CloseHandle(started.hThread);

    // quietMs counts 100 ms waits without error output: ten in a row make one quiet second. Output
    // resets quietMs but never quietSeconds.
    int quietSeconds = 0;
    DWORD quietMs = 0;
    for (;;) {
        // The pipe is read after every wait, even the last, so output is taken before the loop
        // breaks.
        const bool ended = ::WaitForSingleObject(started.hProcess, 100) == WAIT_OBJECT_0;
        const bool said = readAvailable(errRead, ending.errors);
        if (ended)
            break;
        if (said)
            quietMs = 0;
        else if ((quietMs += 100) >= 1000) {
            quietMs = 0;
            quietSecond(++quietSeconds);
        }
    }
    // Drains whatever arrived between the last read and the end.
    readAvailable(errRead, ending.errors);
    ::CloseHandle(errRead);

    DWORD code = 0;
    ::GetExitCodeProcess(started.hProcess, &code);
    ::CloseHandle(started.hProcess);
    // Closing the job's last handle ends anything still in it.
    if (job)
        ::CloseHandle(job);
    // Windows reports only an exit code, so exited is always true and signal stays 0.
    ending.exited = true;
    ending.exitCode = int(code);
    return ending;
}

} // namespace childrun
