#include "SevenZip.h"

#include "Messages.h"
#include "platform/ChildRun.h"
#include "platform/FileStatus.h"
#include "platform/ProgramLookup.h"
#include "platform/ShortenedPath.h"

#include <cstdio>
#include <cstdlib>

namespace standin {

namespace {

constexpr int kProgressSeconds = 5;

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

std::optional<Failure> runTool(const std::string& label, const std::string& program,
                               const std::vector<std::string>& args, const std::string& workingFolder, bool firstLine)
{
    if (program.empty() || !isStartableFile(program))
        return Failure{kFatal, label + " (" + program + ") is not installed"};

    // Tools that print no progress of their own (NSIS compresses a large MOD
    // for a while in silence) get a line now and then, so that a caller
    // waiting on us sees life.
    const childrun::Ending ending = childrun::run(program, args, workingFolder, [&](int quietSeconds) {
        if (quietSeconds % kProgressSeconds == 0) {
            std::printf("%s: working (%d s)\n", label.c_str(), quietSeconds);
            std::fflush(stdout);
        }
    });
    if (ending.startError != 0)
        return Failure{kFatal, "cannot start " + label + ": " + filestatus::errorText(ending.startError)};
    if (ending.exited && ending.exitCode == 0)
        return std::nullopt;

    const std::string& errors = ending.errors;
    const std::vector<std::string> lines = linesOf(errors);
    std::string reason = !firstLine ? sevenZipCause(errors) : lines.empty() ? std::string() : lines.front();
    if (reason.empty())
        reason = ending.exited ? "failed with exit code " + std::to_string(ending.exitCode)
                               : "stopped by signal " + std::to_string(ending.signal);
    // 7-Zip's "not enough memory" has the same number in RAR's list.
    const int code = ending.exited && ending.exitCode == 8 ? 8 : kFatal;
    return Failure{code, label + ": " + reason};
}

} // namespace standin
