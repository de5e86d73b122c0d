// Calls each Qt-free platform function, so that linking shows every Windows
// twin complete; run under Wine it also checks what they find on a Windows
// system. Exit status 0 when every check holds, 1 otherwise.
#include "platform/ProgramLookup.h"
#include "platform/RenameNoReplace.h"
#include "platform/ShortenedPath.h"
#include "platform/UsableProcessors.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

int failures = 0;

void expect(const char* what, const std::optional<std::string>& got, const char* wanted)
{
    const std::string shown = got ? *got : "(none)";
    const bool same = wanted ? got && *got == wanted : !got;
    std::printf("%s %s: %s\n", same ? "ok  " : "FAIL", what, shown.c_str());
    failures += same ? 0 : 1;
}

} // namespace

int main()
{
    // Wine's system folder, as every Windows has one.
    const char* system = "C:\\windows\\system32";
    expect("a bare name means its .exe", findProgramOnPath("cmd", system), "C:\\windows\\system32\\cmd.exe");
    expect("relative and empty entries skipped", findProgramOnPath("cmd", "windows\\system32;;C:windows\\system32"),
           nullptr);
    expect("quoted entry, trailing separator", findProgramOnPath("notepad.exe", "\"C:\\windows\\\""),
           "C:\\windows\\notepad.exe");
    expect("a folder is no program", programInFolder("system32", "C:\\windows"), nullptr);
    expect("later entries searched", findProgramOnPath("cmd", "C:\\nowhere;C:\\windows\\system32"),
           "C:\\windows\\system32\\cmd.exe");
    // A rename takes a free name and never an existing one.
    namespace fs = std::filesystem;
    const fs::path box = fs::temp_directory_path() / "trelvik-probe";
    fs::remove_all(box);
    fs::create_directories(box);
    for (const char* name : {"a", "b"})
        std::ofstream(box / name) << name;
    const std::string a = (box / "a").string(), b = (box / "b").string(), c = (box / "c").string();
    const int taken = renameNoReplace(a.c_str(), b.c_str());
    const int free = renameNoReplace(a.c_str(), c.c_str());
    std::string kept;
    std::getline(std::ifstream(box / "b"), kept);
    const bool renamed = taken == EEXIST && free == 0 && kept == "b" && fs::exists(c) && !fs::exists(a);
    std::printf("%s rename: onto a file %d, onto a free name %d, the file kept holds \"%s\"\n",
                renamed ? "ok  " : "FAIL", taken, free, kept.c_str());
    failures += renamed ? 0 : 1;
    fs::remove_all(box);

    const int processors = usableProcessorCount();
    std::printf("%s processors: %d\n", processors >= 1 ? "ok  " : "FAIL", processors);
    failures += processors >= 1 ? 0 : 1;
    const std::string shortened = paths::shortenedPath(std::string(150, 'a'));
    std::printf("%s shortened to %zu\n", shortened.size() == paths::kShownPathLimit ? "ok  " : "FAIL",
                shortened.size());
    failures += shortened.size() == paths::kShownPathLimit ? 0 : 1;
    return failures == 0 ? 0 : 1;
}
