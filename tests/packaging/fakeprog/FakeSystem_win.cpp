#include "FakeSystem.h"

#include <windows.h>

long processId() { return long(GetCurrentProcessId()); }

bool standardInputEmpty()
{
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    if (in == nullptr || in == INVALID_HANDLE_VALUE)
        return true;
    char c;
    DWORD got = 0;
    return !ReadFile(in, &c, 1, &got, nullptr) || got == 0;
}

// A child that never ends: this very program, told to hang.
long startHangingChild()
{
    wchar_t self[MAX_PATH];
    if (!GetModuleFileNameW(nullptr, self, MAX_PATH))
        return 0;
    std::wstring command = L"\"" + std::wstring(self) + L"\" hang-forever";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return 0;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return long(pi.dwProcessId);
}

// No exec on Windows: the stand-in is not shipped for Windows tests.
void handOn(const char*, char**) {}
