/*
 * Takes a program's arguments and name on Windows from the wide command line, split by
 * CommandLineToArgvW and converted to UTF-8; argc and argv are ignored.
 */
#include "platform/ProgramArguments.h"

#include "platform/Utf8Wide_win.h"

#include <shellapi.h>
#include <windows.h>

namespace {

std::vector<std::string> allWords()
{
    int count = 0;
    LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> all;
    // A null result from the split leaves the list empty.
    for (int i = 0; words && i < count; ++i)
        all.push_back(utf8FromWide(words[i]));
    ::LocalFree(words);
    return all;
}

} // namespace

std::vector<std::string> programArguments(int, char**)
{
    std::vector<std::string> all = allWords();
    if (!all.empty())
        all.erase(all.begin());
    return all;
}

// Cuts at the last "\", "/" or ":", then drops a final ".exe" in any letter case:
// "C:\Tools\Tool.EXE" gives "Tool". Only names longer than four characters lose it, and an empty
// result falls back.
std::string programName(int, char**, const std::string& fallback)
{
    const std::vector<std::string> all = allWords();
    std::string self = all.empty() || all.front().empty() ? fallback : all.front();
    const auto folder = self.find_last_of("\\/:");
    if (folder != std::string::npos)
        self.erase(0, folder + 1);
    if (self.size() > 4) {
        std::string end = self.substr(self.size() - 4);
        for (auto& c : end)
            c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (end == ".exe")
            self.resize(self.size() - 4);
    }
    return self.empty() ? fallback : self;
}
