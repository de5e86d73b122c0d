/*
 * Sets up a test's bin folder of links to the fake archiver and reads back what those fakes
 * logged. The constructor makes the folder and links both names; setMode writes the fake.conf the
 * fake reads when it starts, so it belongs before the job runs. calls and pids each reread
 * calls.log from the start, so they see every call logged up to that moment. environment points a
 * packing job at this folder alone.
 */
#include "ArchiverBin.h"

#include "FakeArchiverPaths.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

ArchiverBin::ArchiverBin(const Sandbox& box, const std::string& folder)
    : box_(box),
      folder_(box.makeDir(folder))
{
    for (const char* name : {"rar", "winrar95"})
        fs::create_symlink(TRELVIK_FAKE_ARCHIVER, fs::path(folder_) / name);
}

void ArchiverBin::addName(const std::string& name) const
{
    fs::create_symlink(TRELVIK_FAKE_ARCHIVER, fs::path(folder_) / name);
}

void ArchiverBin::setMode(const QByteArray& conf) const
{
    std::ofstream out(fs::path(folder_) / "fake.conf", std::ios::binary | std::ios::trunc);
    out.write(conf.constData(), conf.size());
}

std::vector<ArchiverCall> ArchiverBin::calls() const
{
    std::vector<ArchiverCall> calls;
    const QByteArray log = readWholeFile((fs::path(folder_) / "calls.log").native());
    ArchiverCall call;
    // Fields build up across lines until "end", which stores the finished call and resets it; a
    // call with no "end" line yet is left out.
    for (const QByteArray& line : log.split('\n')) {
        if (line.startsWith("program "))
            call.program = line.mid(8);
        else if (line.startsWith("pid "))
            call.pid = line.mid(4).toInt();
        else if (line.startsWith("cwd "))
            call.cwd = line.mid(4);
        else if (line.startsWith("stdin "))
            call.stdinEmpty = line.mid(6) == "empty";
        else if (line.startsWith("arg "))
            call.words << line.mid(4);
        else if (line.startsWith("file "))
            call.files << line.mid(5);
        else if (line == "end") {
            calls.push_back(call);
            call = {};
        }
    }
    return calls;
}

std::vector<int> ArchiverBin::pids() const
{
    std::vector<int> pids;
    const QByteArray log = readWholeFile((fs::path(folder_) / "calls.log").native());
    for (const QByteArray& line : log.split('\n'))
        if (line.startsWith("pid ") || line.startsWith("child "))
            pids.push_back(line.mid(line.indexOf(' ') + 1).toInt());
    return pids;
}

PackEnvironment ArchiverBin::environment() const
{
    PackEnvironment env;
    env.programSearchPath = {folder_};
    env.standInFolder = box_.makeDir("no stand-in");
    env.stagingFolder = box_.path("staging");
    // Only Linux archives may come from an archiver on the search path; the
    // fake's archives are not real, so the check before delivery is skipped.
    env.target = ArchiveTarget::Linux;
    env.verifyArchive = [](const ExpectedArchive&) { return CheckOutcome(); };
    return env;
}

bool processAlive(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    // The state letter sits two characters past the last ')', because the command name in
    // parentheses may itself hold ')' or spaces; for "12 (a) b) Z ..." it is Z.
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z' && line[close + 2] != 'X';
}
