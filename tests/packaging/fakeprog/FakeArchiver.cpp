// A fake archiver for tests, run under the names "rar" and "winrar95" (and
// "7zz", where a test stands it in for 7-Zip) from a test's own bin folder.
// It appends its working folder and words to calls.log beside itself, with
// the files it sees there, then acts as "fake.conf" beside itself says:
//   (empty)  write <archive>.exe in the working folder; for "m" delete the inputs
//   exit N   do that, then exit with N
//   nowrite  write nothing, exit 0 (or N)
//   garbage  as (empty), but the archive is the seven bytes "GARBAGE"
//   hang     print "ready" and never end
//   hangkids start a child that never ends, then hang (both pids logged)
//   chatter  print a line every 20 ms forever, writing nothing
//   crash    abort
//   standin  hand the call on to the real stand-in archiver (after "slow"
//            and "hangon"), so that its archives are real
//   slow NAME MS   (a line of its own) wait MS ms first when the archive is NAME
//   slowwith TEXT MS  (a line of its own) wait MS ms first when a file it
//            packs holds TEXT, so that of two items of the same archive name
//            the one told apart by its content can be made to finish last
//   hangon NAME    (a line of its own) hang when the archive is NAME
//   as PROGRAM WORDS  (a line of its own) WORDS as a line of their own, but
//            only when started under the name PROGRAM ("as 7zz hang")
// Each call is logged in one write, so calls running at once do not mix.
#include "FakeSystem.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Whether a file below the working folder holds text.
bool packsText(const std::string& text)
{
    std::error_code ec;
    for (fs::recursive_directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file())
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (content.find(text) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    auto hang = [] {
        std::cout << "ready" << std::endl;
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    };
    if (argc == 2 && std::string(argv[1]) == "hang-forever")
        hang();
    const fs::path self(argv[0]);
    const std::string selfName = self.filename().string();
    const fs::path dir = self.parent_path();
    std::string conf;
    {
        std::ifstream in(dir / "fake.conf");
        std::stringstream ss;
        ss << in.rdbuf();
        conf = ss.str();
    }
    const bool stdinEmpty = standardInputEmpty();
    std::istringstream lines(conf);
    std::vector<std::vector<std::string>> said;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.size() > 2 && w[0] == "as") {
            if (w[1] != selfName && w[1] + ".exe" != selfName)
                continue;
            w.erase(w.begin(), w.begin() + 2);
        }
        if (!w.empty())
            said.push_back(w);
    }
    auto has = [&](const std::string& word) {
        for (const auto& w : said)
            if (w[0] == word)
                return true;
        return false;
    };
    auto appendLog = [&](const std::string& text) {
        if (std::FILE* log = std::fopen((dir / "calls.log").string().c_str(), "ab")) {
            std::fwrite(text.data(), 1, text.size(), log);
            std::fclose(log);
        }
    };
    {
        std::ostringstream log;
        log << "program " << selfName << "\n";
        log << "pid " << processId() << "\n";
        log << "cwd " << fs::current_path().string() << "\n";
        log << "stdin " << (stdinEmpty ? "empty" : "not-empty") << "\n";
        for (int i = 1; i < argc; ++i)
            log << "arg " << argv[i] << "\n";
        std::error_code ec;
        for (fs::recursive_directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file())
                log << "file " << it->path().lexically_relative(".").string() << "\n";
        log << "end\n";
        appendLog(log.str());
    }

    int code = 0;
    for (const auto& w : said)
        if (w[0] == "exit" && w.size() > 1)
            code = std::atoi(w[1].c_str());
    if (has("crash"))
        std::abort();
    if (has("hang"))
        hang();
    if (has("hangkids")) {
        appendLog("child " + std::to_string(startHangingChild()) + "\n");
        hang();
    }
    if (has("chatter"))
        for (;;) {
            std::cout << "working" << std::endl;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    if (has("nowrite"))
        return code;

    // RAR's shape: command, switches up to "--", archive, names.
    int i = 2;
    while (i < argc && argv[i][0] == '-') {
        if (std::string(argv[i++]) == "--")
            break;
    }
    if (i >= argc)
        return 7;
    const std::string base = argv[i++];
    const std::string archive = base + ".exe";
    // The archive may be named by a path; "slow" and "hangon" name the file.
    const std::string baseName = fs::path(base).filename().string();
    for (const auto& w : said) {
        if (w[0] == "slow" && w.size() > 2 && w[1] == baseName)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(w[2].c_str())));
        if (w[0] == "hangon" && w.size() > 1 && w[1] == baseName)
            hang();
    }
    for (const auto& w : said)
        if (w[0] == "slowwith" && w.size() > 2 && packsText(w[1]))
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(w[2].c_str())));
    if (has("standin")) {
        handOn(TRELVIK_FAKE_STANDIN, argv);
        return 2;
    }
    std::vector<fs::path> names(argv + i, argv + argc);
    if (has("garbage"))
        std::ofstream(archive, std::ios::binary) << "GARBAGE";
    else {
        // The archive names its words and carries the bytes of the files it
        // saw, so a test can tell whose archive was delivered.
        std::ofstream out(archive, std::ios::binary);
        out << "FAKE";
        for (const auto& n : names)
            out << " " << n.string();
        std::vector<fs::path> files;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file() && it->path().filename() != archive)
                files.push_back(it->path());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            out << "\n" << f.lexically_relative(".").string() << ": " << in.rdbuf();
        }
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
