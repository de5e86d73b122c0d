// make-tree DIR [FILES] [FOLDERS] [MAPS-IN]: builds a reproducible folder tree for the
// scan benchmark (default 200000 files in 20000 folders). The same arguments
// always give the same tree: folder i hangs below a random earlier folder,
// every file lands in a random folder, about one file in MAPS-IN (default
// twenty) is a map with
// a ".bsp", ".BSP" or ".Bsp" extension, and files hold 0 to 3 bytes so the
// tree is quick to make.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: make-tree DIR [FILES] [FOLDERS] [MAPS-IN]\n");
        return 2;
    }
    const fs::path root = argv[1];
    const unsigned long files = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 200000;
    const unsigned long folders = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 20000;
    const unsigned long mapsIn = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 20;
    if (folders == 0 || mapsIn == 0) {
        std::fprintf(stderr, "make-tree: FOLDERS and MAPS-IN must be at least 1\n");
        return 2;
    }
    std::error_code ec;
    if (fs::exists(root, ec) && !fs::is_empty(root, ec)) {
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
