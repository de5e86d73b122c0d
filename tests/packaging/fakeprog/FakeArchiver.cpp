// A fake archiver for tests, run under the names "rar" and "winrar95" from a
// test's own bin folder. It appends its working folder and words to
// calls.log beside itself, with the files it sees there, then acts as "fake.conf" beside itself says:
//   (empty)  write <archive>.exe in the working folder; for "m" delete the inputs
//   exit N   do that, then exit with N
//   nowrite  write nothing, exit 0 (or N)
//   garbage  as (empty), but the archive is the seven bytes "GARBAGE"
//   hang     print "ready" and never end
//   crash    abort
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    const fs::path self(argv[0]);
    const fs::path dir = self.parent_path();
    std::string conf;
    {
        std::ifstream in(dir / "fake.conf");
        std::stringstream ss;
        ss << in.rdbuf();
        conf = ss.str();
    }
    char c;
    const bool stdinEmpty = ::read(0, &c, 1) == 0;
    {
        std::ofstream log(dir / "calls.log", std::ios::app | std::ios::binary);
        log << "program " << self.filename().native() << "\n";
        log << "cwd " << fs::current_path().native() << "\n";
        log << "stdin " << (stdinEmpty ? "empty" : "not-empty") << "\n";
        for (int i = 1; i < argc; ++i)
            log << "arg " << argv[i] << "\n";
        std::error_code ec;
        for (fs::recursive_directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file())
                log << "file " << it->path().lexically_relative(".").native() << "\n";
        log << "end\n";
    }

    int code = 0;
    if (const auto at = conf.find("exit "); at != std::string::npos)
        code = std::atoi(conf.c_str() + at + 5);
    if (conf.find("crash") != std::string::npos)
        std::abort();
    if (conf.find("hang") != std::string::npos) {
        std::cout << "ready" << std::endl;
        for (;;)
            ::pause();
    }
    if (conf.find("nowrite") != std::string::npos)
        return code;

    // RAR's shape: command, switches up to "--", archive, names.
    int i = 2;
    while (i < argc && argv[i][0] == '-') {
        if (std::string(argv[i++]) == "--")
            break;
    }
    if (i >= argc)
        return 7;
    const std::string archive = std::string(argv[i++]) + ".exe";
    std::vector<fs::path> names(argv + i, argv + argc);
    if (conf.find("garbage") != std::string::npos)
        std::ofstream(archive, std::ios::binary) << "GARBAGE";
    else {
        std::ofstream out(archive, std::ios::binary);
        out << "FAKE";
        for (const auto& n : names)
            out << " " << n.native();
    }
    if (std::string(argv[1]) == "m") {
        std::error_code ec;
        if (names.empty())
            for (const auto& e : fs::directory_iterator("."))
                if (e.path().filename() != archive)
                    names.push_back(e.path());
        for (const auto& n : names)
            fs::remove_all(n, ec);
    }
    return code;
}
