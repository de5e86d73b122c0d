#include "platform/ArchiverTools.h"

#include "platform/Utf8Wide_win.h"

#include <windows.h>

namespace {

// makensis with the stubs, plug-ins and headers of its own NSIS folder, as
// the Windows build lays them beside the stand-in.
constexpr const char kBundledMakensis[] = "nsis\\Bin\\makensis.exe";

std::string ownFolder()
{
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, self.data(), DWORD(self.size()));
        if (n == 0)
            return {};
        if (n < self.size()) {
            self.resize(n);
            break;
        }
        self.resize(self.size() * 2);
    }
    const auto at = self.find_last_of(L'\\');
    return at == std::wstring::npos ? std::string() : utf8FromWide(self.substr(0, at + 1));
}

} // namespace

std::string makensisProgram() { return ownFolder() + kBundledMakensis; }

bool makesLinuxArchives() { return false; }

const char* systemName() { return "Windows"; }

std::string sevenZipProgram() { return {}; }

std::string sevenZipSfxModule() { return {}; }
