// make-tree DIR [FILES] [FOLDERS] [MAPS-IN]: builds a reproducible folder tree for the
// scan benchmark (default 200000 files in 20000 folders). The same arguments
// always give the same tree: folder i hangs below a random earlier folder,
// every file lands in a random folder, about one file in MAPS-IN (default
// twenty) is a map with
// a ".bsp", ".BSP" or ".Bsp" extension, and files hold 0 to 3 bytes so the
// tree is quick to make.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char kUsage[] = "usage: make-tree DIR [FILES] [FOLDERS] [MAPS-IN]\n"
                      "Builds the benchmark tree in DIR, which must not exist yet or be empty\n"
                      "(defaults: 200000 files, 20000 folders, one file in 20 a map).\n";

// A count given on the command line: plain digits only.
bool readCount(const char* text, unsigned long& count)
{
    if (!*text)
        return false;
    for (const char* c = text; *c; ++c)
        if (*c < '0' || *c > '9')
            return false;
    errno = 0;
    count = std::strtoul(text, nullptr, 10);
    return errno == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // A word that looks like an option is never taken as the folder to fill.
    if (argc < 2 || argc > 5 || argv[1][0] == '-') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const fs::path root = argv[1];
    unsigned long files = 200000;
    unsigned long folders = 20000;
    unsigned long mapsIn = 20;
    unsigned long* const counts[] = {&files, &folders, &mapsIn};
    for (int i = 2; i < argc; ++i)
        if (!readCount(argv[i], *counts[i - 2])) {
            std::fprintf(stderr, "make-tree: \"%s\" is not a count\n%s", argv[i], kUsage);
            return 2;
        }
    if (folders == 0 || mapsIn == 0) {
        std::fprintf(stderr, "make-tree: FOLDERS and MAPS-IN must be at least 1\n");
        return 2;
    }
    std::error_code ec;
    const fs::file_status there = fs::symlink_status(root, ec);
    if (fs::exists(there) && !fs::is_directory(there)) {
        std::fprintf(stderr, "make-tree: %s exists and is not a folder\n", root.c_str());
        return 1;
    }
    if (fs::exists(there) && !fs::is_empty(root, ec)) {
        std::fprintf(stderr, "make-tree: %s exists and is not empty\n", root.c_str());
        return 1;
    }

    // Raw engine output only: std::mt19937 is the same everywhere, the
    // standard distributions are not.
    std::mt19937 rng(20240601u);
    static const char* const kOther[] = {".txt", ".dat", ".wav", ".pak", ".cfg", ".lmp", ".mdl", ""};
    static const char* const kMap[] = {".bsp", ".BSP", ".Bsp"};

    std::vector<fs::path> dirs;
    dirs.reserve(folders);
    dirs.push_back(root);
    fs::create_directories(root, ec);
    for (unsigned long i = 1; i < folders; ++i) {
        const fs::path& parent = dirs[rng() % i];
        std::string name = "d";
        name += std::to_string(i);
        dirs.push_back(parent / name);
        if (!fs::create_directory(dirs.back(), ec) && ec) {
            std::fprintf(stderr, "make-tree: cannot create %s: %s\n", dirs.back().c_str(), ec.message().c_str());
            return 1;
        }
    }

    unsigned long maps = 0;
    for (unsigned long i = 0; i < files; ++i) {
        const fs::path& dir = dirs[rng() % folders];
        const bool map = rng() % mapsIn == 0;
        const std::string ext = map ? kMap[rng() % 3] : kOther[rng() % 8];
        std::string name = map ? "e" : "f";
        name += std::to_string(i);
        name += ext;
        std::ofstream out(dir / name, std::ios::binary);
        const std::string content(rng() % 4, 'q');
        out << content;
        if (!out) {
            std::fprintf(stderr, "make-tree: cannot write %s\n", (dir / name).c_str());
            return 1;
        }
        maps += map;
    }
    std::printf("%lu folders, %lu files, %lu maps\n", folders, files, maps);
    return 0;
}
