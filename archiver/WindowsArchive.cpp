#include "WindowsArchive.h"

#include "Messages.h"
#include "SevenZip.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace standin {

namespace {

bool isValidUtf8(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        if (c >= 0xC2 && c <= 0xDF)
            extra = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3;
        else if (c >= 0x80)
            return false; // a stray continuation byte, an overlong lead or beyond Unicode
        if (i + extra >= s.size() + (extra == 0 ? 1 : 0))
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

std::string upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

std::string makensisProgram() { return programOnPath("makensis", "/usr/bin/makensis"); }

struct Item {
    std::string source;  // absolute path of the content (links resolved by the system when read)
    std::string archive; // path inside the archive, "/"-separated
    bool folder = false;
};

using Inode = std::pair<dev_t, ino_t>;

class Walker {
public:
    Walker(std::string skip, std::vector<Item>& items)
        : skip_(std::move(skip)),
          items_(items)
    {
    }

    std::optional<Failure> add(const std::string& path, const std::string& archivePath)
    {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            return Failure{kNoFiles, "cannot read " + quotedPath(path) + ": " + readCause(path, errno)};
        const std::string last = archivePath.substr(archivePath.rfind('/') + 1);
        if (auto problem = windowsNameProblem(last); !problem.empty())
            return Failure{kFatal, quotedPath(archivePath) + " cannot be carried in a Windows archive: " + problem};
        if (S_ISREG(st.st_mode)) {
            items_.push_back({path, archivePath, false});
            totalBytes_ += std::uint64_t(st.st_size);
            return std::nullopt;
        }
        if (!S_ISDIR(st.st_mode))
            return Failure{kFatal, quotedPath(path) + " is not a file or folder (a pipe, socket or device)"};
        const Inode id{st.st_dev, st.st_ino};
        if (onPath_.count(id))
            return Failure{kFatal, "cannot read " + quotedPath(path) + ": link loop"};
        items_.push_back({path, archivePath, true});
        DIR* dir = ::opendir(path.c_str());
        if (!dir)
            return Failure{kNoFiles, "cannot read " + quotedPath(path) + ": " + readCause(path, errno)};
        std::vector<std::string> names;
        while (const dirent* e = ::readdir(dir)) {
            const std::string n = e->d_name;
            if (n != "." && n != ".." && n != skip_)
                names.push_back(n);
        }
        ::closedir(dir);
        std::sort(names.begin(), names.end());
        onPath_.insert(id);
        for (const auto& n : names)
            if (auto failed = add(path + "/" + n, archivePath + "/" + n))
                return failed;
        onPath_.erase(id);
        return std::nullopt;
    }

    std::uint64_t totalBytes() const { return totalBytes_; }

private:
    std::uint64_t totalBytes_ = 0;
    std::string skip_;
    std::vector<Item>& items_;
    std::set<Inode> onPath_; // folders being walked, to catch links back up the tree
};

std::string windowsPath(const std::string& archivePath)
{
    std::string p = archivePath;
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}

std::string folderPart(const std::string& archivePath)
{
    const auto at = archivePath.rfind('/');
    return at == std::string::npos ? std::string() : archivePath.substr(0, at);
}

std::string outPath(const std::string& folder)
{
    return folder.empty() ? "\"$INSTDIR\"" : "\"$INSTDIR\\" + nsisQuoted(windowsPath(folder)) + "\"";
}

} // namespace

std::string windowsNameProblem(const std::string& name)
{
    if (!isValidUtf8(name))
        return "the name is not UTF-8 text";
    for (const unsigned char c : name) {
        if (c < 0x20)
            return "the name holds a control character";
        if (std::string("<>:\"\\|?*").find(char(c)) != std::string::npos)
            return std::string("the name holds \"") + char(c) + "\", which Windows does not allow";
    }
    if (name.back() == '.' || name.back() == ' ')
        return "the name ends in a dot or space, which Windows drops";
    const std::string stem = upper(name.substr(0, name.find('.')));
    static const std::set<std::string> reserved
        = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
           "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    if (reserved.count(stem))
        return "Windows reserves the name " + stem + " for a device";
    return {};
}

std::string nsisQuoted(const std::string& name)
{
    std::string out;
    for (const char c : name) {
        switch (c) {
        case '$':
            out += "$$";
            break;
        case '"':
            out += "$\\\"";
            break;
        case '\n':
            out += "$\\n";
            break;
        case '\r':
            out += "$\\r";
            break;
        case '\t':
            out += "$\\t";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::optional<Failure> buildWindowsArchive(const std::vector<std::string>& operands, const std::string& skip,
                                           const std::string& workFolder, const std::string& tempArchive)
{
    char* here = ::getcwd(nullptr, 0);
    const std::string cwd = here ? here : ".";
    std::free(here);

    std::vector<Item> items;
    Walker walker(skip, items);
    for (std::string op : operands) {
        while (op.size() > 1 && op.back() == '/')
            op.pop_back();
        const std::string absolute = op[0] == '/' ? op : cwd + "/" + op;
        std::string last = op.substr(op.rfind('/') + 1);
        if (last == "." || last == "..")
            return Failure{kBadCommand, quotedPath(op) + " cannot be named in a Windows archive"};
        if (auto failed = walker.add(absolute, last))
            return failed;
    }

    // The content is reached through links of plain names in the work folder,
    // so no outside name is ever a source path (where NSIS would read
    // wildcards); outside names only appear as escaped target names.
    const std::string sources = workFolder + "/src";
    if (::mkdir(sources.c_str(), 0700) != 0)
        return Failure{kCannotCreate, "cannot create " + quotedPath(sources) + ": " + std::strerror(errno)};
    // A dictionary no larger than the content: LZMA then sets up less for
    // small archives (a map packs markedly faster) and loses nothing.
    int dictionaryMB = 1;
    while (dictionaryMB < 64 && std::uint64_t(dictionaryMB) * 1024 * 1024 < walker.totalBytes())
        dictionaryMB *= 2;
    std::ofstream script(workFolder + "/archive.nsi", std::ios::binary);
    script << "Unicode true\n"
              "Target amd64-unicode\n"
              "SetCompressor /SOLID /FINAL lzma\n"
              "SetCompressorDictSize "
           << dictionaryMB
           << "\n"
              "OutFile \""
           << nsisQuoted(tempArchive.substr(tempArchive.rfind('/') + 1))
           << "\"\n"
              "Name \"Self-extracting archive\"\n"
              "InstallDir \"$EXEDIR\"\n"
              "SilentInstall silent\n"
              "RequestExecutionLevel user\n"
              "AutoCloseWindow true\n"
              "Section\n";
    std::size_t n = 0;
    std::string current = "\x01"; // no folder set yet
    for (const Item& item : items) {
        const std::string folder = item.folder ? item.archive : folderPart(item.archive);
        if (folder != current) {
            script << "  SetOutPath " << outPath(folder) << "\n";
            current = folder;
        }
        if (item.folder)
            continue;
        std::string link(1, 'f');
        link += std::to_string(++n);
        if (::symlink(item.source.c_str(), (sources + "/" + link).c_str()) != 0)
            return Failure{kCannotCreate, "cannot prepare the archive: " + std::string(std::strerror(errno))};
        const std::string name = item.archive.substr(item.archive.rfind('/') + 1);
        script << "  File \"/oname=" << nsisQuoted(name) << "\" \"src/" << link << "\"\n";
    }
    script << "SectionEnd\n";
    script.close();
    if (!script)
        return Failure{kCannotCreate, "cannot write the archive's build script"};

    return runTool("NSIS", makensisProgram(), {"-V1", "-INPUTCHARSET", "UTF8", "archive.nsi"}, workFolder,
                   /*firstLine=*/true);
}

} // namespace standin
