// Benchmark of the archive jobs with the stand-in archiver and 7-Zip:
// (a) 50 map jobs against the archiver run alone on the same staged input;
// (b) the stand-in against 7-Zip alone on a 50 MB MOD, with archive sizes;
// (c) per target, a 600 KB map's archive against a plain "7zz a -t7z" of the
//     same content, and the Windows map job's time against the Linux one;
// (d) "mod-files [N...]": MOD jobs of many small files (2,500, 10,000 and
//     50,000 by default) for both targets: the Windows time per file must
//     stay within 1.5x from the smallest to the largest MOD, and 10,000 files
//     take at most 10x the Linux job's time.
// (e) "makensis-floor [N...]": makensis alone on a script that is nothing but
//     one File line per file (the same files as (d)): what any script that
//     names each file once costs, since makensis looks up every new string
//     in a list of all the strings before it.
#include "packaging/ArchiveJobs.h"
#include "packaging/OutcomeWords.h"
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

// Declared here so runQuiet can hand this process's environment to each spawned tool.
extern char** environ;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Wall time on the steady clock, so a change to the system clock during a run cannot skew the
// result.
double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Processor time so far of this process and of every child it has waited
// for (the archiver, and the tools it ran), in ms: on a shared, loaded
// machine it shows the work where wall time shows the queue.
double cpuMs()
{
    // Adds user and system time for both sets; a child counts only once it has been waited for,
    // which runQuiet does before it returns.
    double ms = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage u {};
        ::getrusage(who, &u);
        // Seconds become ms and microseconds are divided down, e.g. 1 s user, 0 s system, 250000
        // us and 500000 us give 1000 + 750 = 1750 ms.
        ms += (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
    }
    return ms;
}

// Takes its own copy, so sorting leaves the caller's order alone; an empty list gives 0, and an
// even count averages the middle two, e.g. {4,1,3,2} sorts to 1,2,3,4 and gives 2.5.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void writeFile(const fs::path& p, const std::string& content)
{
    // Missing parent folders are made first, so any nested path can be written in one call.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

// A fixed seed gives the same bytes on every run; four bytes are filled per draw, so when n is not
// a multiple of four the tail stays zero, e.g. n = 10 fills bytes 0 to 7 and leaves 8 and 9 as
// '\0'.
std::string randomBytes(std::size_t n, quint32 seed)
{
    std::string s(n, '\0');
    QRandomGenerator gen(seed);
    for (std::size_t i = 0; i + 4 <= n; i += 4) {
        const quint32 r = gen.generate();
        std::memcpy(&s[i], &r, 4);
    }
    return s;
}

// Appends a random word, a number below 4096 and spaces until at least n bytes exist, then cuts to
// exactly n, so the last token may be broken.
std::string textLike(std::size_t n, quint32 seed)
{
    static const char* words[]
        = {"entity", "origin", "classname", "worldspawn", "light", "target", "info_player_deathmatch",
           "angle",  "wad",    "message",   "{",          "}",     "\n"};
    QRandomGenerator gen(seed);
    std::string s;
    s.reserve(n);
    while (s.size() < n) {
        // The bound of 13 matches the number of entries in words.
        s += words[gen.bounded(13)];
        s += ' ';
        s += std::to_string(gen.bounded(4096));
        s += ' ';
    }
    s.resize(n);
    return s;
}

// A map-like file: a third random, the rest structured.
std::string mapLike(std::size_t n, quint32 seed) { return randomBytes(n / 3, seed) + textLike(n - n / 3, seed); }

// Runs program with args in folder (no shell, output discarded); returns exit status.
int runQuiet(const std::string& program, const std::vector<std::string>& args, const fs::path& folder)
{
    // argv[0] is the program path itself; the const_casts only suit posix_spawn's signature, and
    // the strings outlive the call.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Only stdin and stdout go to /dev/null; stderr is left as inherited, so a tool's error text
    // still shows.
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    // The child starts in folder, so the relative names in args resolve there.
    posix_spawn_file_actions_addchdir_np(&fa, folder.c_str());
    pid_t pid = 0;
    // posix_spawn does not search PATH, so program must be a full path.
    const int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal also yields -1, and callers treat any nonzero result as failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

int main(int argc, char** argv)
{
    // QCoreApplication supplies arguments() below.
    QCoreApplication app(argc, argv);
    // The trailing X's become a unique name, and the folder is removed with everything in it when
    // tmp goes out of scope at any return.
    QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/trelvik-bench-pack-XXXXXX"));
    if (!tmp.isValid())
        return 1;
    const fs::path root(fromDisplay(tmp.path()));
    const std::string standIn = standInFolder() + "/rar";
    const std::string winrar = standInFolder() + "/winrar95";
    if (!fs::exists(standIn)) {
        std::fprintf(stderr, "stand-in archiver not found at %s (build trelvik_standin)\n", standIn.c_str());
        return 1;
    }

    // With no arguments, sections (a) to (d) run; makensis-floor runs only when named, e.g.
    // "mod-files 1000" runs (d) with the single count 1000 and nothing else.
    const QStringList parts = app.arguments().mid(1);
    const bool runMaps = parts.isEmpty() || parts.contains(QLatin1String("maps"));
    const bool runMod = parts.isEmpty() || parts.contains(QLatin1String("mod"));
    const bool runTargets = parts.isEmpty() || parts.contains(QLatin1String("targets"));
    const bool runModFiles = parts.isEmpty() || parts.contains(QLatin1String("mod-files"));
    const bool runFloor = parts.contains(QLatin1String("makensis-floor"));
    std::vector<int> counts;
    // toInt gives 0 for words and negatives, so only positive numbers become counts, kept in the
    // order given.
    for (const QString& p : parts)
        if (p.toInt() > 0)
            counts.push_back(p.toInt());
    if (counts.empty())
        counts = {2500, 10000, 50000};
    // (a) and (b) deliver into this shared out folder.
    fs::create_directories(root / "out");

    // Sections (c) and (d) copy this and change only the target and stall time.
    PackEnvironment env;
    env.programSearchPath = {(root / "empty bin").native()}; // time the stand-in, not a RAR on PATH
    fs::create_directories(root / "empty bin");
    env.standInFolder = standInFolder();
    env.stagingFolder = (root / "staging").native();
    env.target = ArchiveTarget::Linux; // (a) and (b) compare with the Linux archiver

    // (a) 50 map jobs; each archiver-alone run gets the same map staged the same way.
    constexpr int kMaps = 50;
    // All maps are written before any timing starts, so file creation never lands in a
    // measurement; sizes run from 60000 bytes for map0 to 60000 + 4000 * 49 = 256000 for map49.
    if (runMaps) {
        std::vector<double> jobMs, aloneMs;
        for (int i = 0; i < kMaps; ++i) {
            const std::string name = "map" + std::to_string(i);
            const std::string content = mapLike(60000 + 4000 * i, quint32(i + 1));
            writeFile(root / "maps" / (name + ".bsp"), content);
            const fs::path alone = root / "alone" / name;
            writeFile(alone / "baseq2" / "maps" / (name + ".bsp"), content);
        }
        for (int i = 0; i < kMaps; ++i) {
            const std::string name = "map" + std::to_string(i);
            auto t = Clock::now();
            // The archiver-alone run and the job alternate per map, so a change in machine load
            // falls on both lists.
            const int rc = runQuiet(winrar, {"m", "-r", "-sfx", name}, root / "alone" / name);
            aloneMs.push_back(msSince(t));
            t = Clock::now();
            const JobOutcome outcome
                = PackMap((root / "maps" / (name + ".bsp")).native(), (root / "out").native(), env);
            jobMs.push_back(msSince(t));
            // Any failure ends the program before anything is printed for (a).
            if (rc != 0 || !outcome.delivered) {
                std::fprintf(stderr, "map %d failed: %s\n", i, qPrintable(jobReason(outcome)));
                return 1;
            }
        }
        const double job = median(jobMs), alone = median(aloneMs);
        std::printf("(a) %d map jobs (60-256 KB maps)\n", kMaps);
        std::printf("    median PackMap job        %8.2f ms\n", job);
        std::printf("    median archiver alone     %8.2f ms\n", alone);
        // The difference of the two medians, not the median of per-map differences.
        std::printf("    added by Trelvik          %8.2f ms per job (target <= 5 ms)\n", job - alone);
    }
    if (runTargets) {
        // (c) Both targets, alternating, on the same 600 KB map.
        constexpr int kRounds = 9;
        // A fixed seed, so both targets and the plain 7zz archive hold identical content.
        const std::string content = mapLike(600 * 1000, 4242);
        writeFile(root / "target maps" / "big.bsp", content);
        writeFile(root / "plain" / "baseq2" / "maps" / "big.bsp", content);
        // A leftover big.7z would be updated rather than rebuilt, so the reference size would be
        // wrong.
        fs::remove(root / "plain" / "big.7z");
        if (runQuiet("/usr/bin/7zz", {"a", "-t7z", "big.7z", "baseq2"}, root / "plain") != 0)
            return std::fprintf(stderr, "7zz failed\n"), 1;
        const auto plainSize = fs::file_size(root / "plain" / "big.7z");
        // Index 0 is Windows and 1 is Linux throughout (c) and (d).
        std::vector<double> ms[2];
        std::uintmax_t size[2] = {0, 0};
        for (int r = 0; r < kRounds; ++r)
            for (int t = 0; t < 2; ++t) {
                PackEnvironment e = env;
                e.target = t == 0 ? ArchiveTarget::Windows : ArchiveTarget::Linux;
                const fs::path out = root / (t == 0 ? "out windows" : "out linux");
                // Each job starts with an empty output folder, so o.archive is always the file
                // just made.
                fs::remove_all(out);
                fs::create_directories(out);
                const auto start = Clock::now();
                const JobOutcome o = PackMap((root / "target maps" / "big.bsp").native(), out.native(), e);
                ms[t].push_back(msSince(start));
                if (!o.delivered)
                    return std::fprintf(stderr, "target job failed: %s\n", qPrintable(jobReason(o))), 1;
                // Only the last round's size is kept.
                size[t] = fs::file_size(o.archive);
            }
        const double w = median(ms[0]), l = median(ms[1]);
        std::printf("(c) a 600 KB map per target, median of %d alternating rounds\n", kRounds);
        std::printf("    plain 7zz a -t7z          %8llu bytes\n", (unsigned long long)plainSize);
        std::printf("    Windows archive           %8llu bytes  %.3fx the .7z (target <= 1.25)\n",
                    (unsigned long long)size[0], double(size[0]) / double(plainSize));
        std::printf("    Linux archive             %8llu bytes  %.3fx the .7z\n", (unsigned long long)size[1],
                    double(size[1]) / double(plainSize));
        std::printf("    Windows job               %8.1f ms\n", w);
        std::printf("    Linux job                 %8.1f ms\n", l);
        std::printf("    Windows over Linux        %8.3fx (target <= 1.2)\n", w / l);
    }
    if (runModFiles) {
        // (d) One flat folder of small files: the worst case for a build
        // that lists a folder per file added.
        std::printf("(d) MOD jobs of many small files (100-600 bytes), both targets; wall and processor time\n");
        std::printf("    %8s %11s %11s %11s %11s %9s %9s %9s\n", "files", "Win wall", "Win cpu", "Lin wall",
                    "Lin cpu", "Win us/f", "cpu us/f", "Win/Lin");
        // Index 0 holds Windows wall time per file, index 1 Windows processor time per file.
        double firstPerFile[2] = {0, 0}, lastPerFile[2] = {0, 0}, ratioAt10k[2] = {0, 0};
        for (const int n : counts) {
            // Each count gets its own parent; the folder is named "many" to match the name passed
            // to PackQ1Mod.
            const fs::path modParent = root / (std::string("many") + std::to_string(n));
            const fs::path modDir = modParent / "many";
            // File sizes run from 100 to 599 bytes as i % 500 cycles.
            for (int i = 0; i < n; ++i)
                writeFile(modDir / "sound" / (std::string("s") + std::to_string(i) + ".wav"),
                          textLike(100 + std::size_t(i % 500), quint32(i + 1)));
            // progs.dat makes n + 1 files, which is why per-file figures divide by n + 1 and the
            // table prints n + 1.
            writeFile(modDir / "progs.dat", textLike(4000, 9));
            double ms[2] = {0, 0}, cpu[2] = {0, 0};
            for (int t = 0; t < 2; ++t) {
                PackEnvironment e = env;
                e.target = t == 0 ? ArchiveTarget::Windows : ArchiveTarget::Linux;
                e.stallMs = 10 * 60 * 1000;
                const fs::path out = root / (t == 0 ? "files out windows" : "files out linux");
                fs::remove_all(out);
                fs::create_directories(out);
                const auto start = Clock::now();
                // The job's children are counted once waited for, so the difference covers them
                // only if the job has reaped them before it returns.
                const double cpuStart = cpuMs();
                const JobOutcome o = PackQ1Mod("many", modParent.native() + "/", out.native(), e);
                ms[t] = msSince(start);
                cpu[t] = cpuMs() - cpuStart;
                if (!o.delivered)
                    return std::fprintf(stderr, "%d-file job failed: %s\n", n, qPrintable(jobReason(o))), 1;
            }
            // E.g. 2500 sound files plus progs.dat and 5000 ms of wall time give 1000 * 5000 /
            // 2501, about 1999 us per file.
            const double perFile[2] = {1000.0 * ms[0] / (n + 1), 1000.0 * cpu[0] / (n + 1)};
            for (int k = 0; k < 2; ++k) {
                // First and last follow the order the counts were given, so the printed
                // largest-over-smallest ratio holds only for an ascending list, such as the
                // default.
                if (firstPerFile[k] == 0)
                    firstPerFile[k] = perFile[k];
                lastPerFile[k] = perFile[k];
            }
            // Without 10000 among the counts this stays 0 and the 10,000-file line is not printed.
            if (n == 10000) {
                ratioAt10k[0] = ms[0] / ms[1];
                ratioAt10k[1] = cpu[0] / cpu[1];
            }
            std::printf("    %8d %9.0fms %9.0fms %9.0fms %9.0fms %9.1f %9.1f %8.2fx\n", n + 1, ms[0], cpu[0], ms[1],
                        cpu[1], perFile[0], perFile[1], ms[0] / ms[1]);
            std::fflush(stdout);
            // Each count's files are deleted before the next count's are written.
            fs::remove_all(modParent);
        }
        std::printf("    Windows per file, largest over smallest: wall %.2fx, cpu %.2fx (target <= 1.5)\n",
                    lastPerFile[0] / firstPerFile[0], lastPerFile[1] / firstPerFile[1]);
        if (ratioAt10k[0] > 0)
            std::printf("    Windows over Linux at 10,000 files:      wall %.2fx, cpu %.2fx (target <= 10)\n",
                        ratioAt10k[0], ratioAt10k[1]);
    }
    if (runFloor) {
        std::printf("(e) makensis alone, one File line per file (100-600 bytes each); processor time\n");
        std::printf("    %8s %11s %9s\n", "files", "cpu", "cpu us/f");
        double first = 0, last = 0;
        for (const int n : counts) {
            const fs::path folder = root / (std::string("floor") + std::to_string(n));
            fs::create_directories(folder);
            // The script and its sources sit in folder, where makensis runs, so every relative
            // path in it resolves there.
            std::ofstream script(folder / "floor.nsi", std::ios::binary);
            script << "Unicode true\nTarget amd64-unicode\nSetCompressor /SOLID /FINAL lzma\n"
                      "SetDatablockOptimize off\nOutFile floor.exe\nRequestExecutionLevel user\n"
                      "Section\n  SetOutPath \"$INSTDIR\\sound\"\n";
            for (int i = 0; i < n; ++i) {
                const std::string name = "s" + std::to_string(i) + ".wav";
                // Eight to a folder, as the stand-in links them.
                const std::string source = "src/" + std::to_string(i / 8) + "/" + name;
                writeFile(folder / source, textLike(100 + std::size_t(i % 500), quint32(i + 1)));
                script << "  File \"/oname=" << name << "\" \"" << source << "\"\n";
            }
            script << "SectionEnd\n";
            // Closing flushes the script so makensis reads it whole.
            script.close();
            const double cpuStart = cpuMs();
            if (runQuiet("/usr/bin/makensis", {"-V1", "floor.nsi"}, folder) != 0)
                return std::fprintf(stderr, "makensis failed on %d files\n", n), 1;
            const double cpu = cpuMs() - cpuStart;
            // No extra file exists here, so the figure divides by n alone.
            const double perFile = 1000.0 * cpu / n;
            if (first == 0)
                first = perFile;
            last = perFile;
            std::printf("    %8d %9.0fms %9.1f\n", n, cpu, perFile);
            std::fflush(stdout);
            fs::remove_all(folder);
        }
        std::printf("    per file, largest over smallest: cpu %.2fx\n", last / first);
    }
    // (b) runs last and only when asked for, explicitly or by giving no arguments.
    if (!runMod)
        return 0;

    // (b) a 50 MB MOD: half random files, half structured text.
    const fs::path mod = root / "Quake" / "bigmod";
    std::size_t total = 0;
    // Sizes cycle from 500000 to 2000000 bytes in steps of 250000, odd files random and even ones
    // text; the loop stops once total reaches 50 MB, so the MOD ends slightly over it.
    for (int i = 0; total < 50u * 1000 * 1000; ++i) {
        const std::size_t size = 500000 + std::size_t(i % 7) * 250000;
        const std::string content = i % 2 ? randomBytes(size, quint32(100 + i)) : textLike(size, quint32(100 + i));
        std::string name = std::to_string(i);
        name += i % 2 ? ".wav" : ".ent";
        // Files where i % 3 is nonzero go to maps, so about two thirds land there.
        writeFile(mod / (i % 3 ? "maps" : "sound") / name, content);
        total += size;
    }
    // progs.dat is not added to total, so the printed size leaves it out.
    writeFile(mod / "progs.dat", textLike(400000, 7));
    const std::string sevenZip = "/usr/bin/7zz";
    const std::string module = "-sfx/usr/lib/p7zip/7zCon.sfx";
    const fs::path plainOut = root / "plain";
    fs::create_directories(plainOut);

    constexpr int kRuns = 3;
    std::vector<double> standInMs, sevenMs;
    std::uintmax_t standInSize = 0, sevenSize = 0;
    for (int r = 0; r < kRuns; ++r) {
        // Removed before each run so the archiver builds a fresh archive instead of updating the
        // last one.
        fs::remove(mod / "bigmod.exe");
        auto t = Clock::now();
        if (runQuiet(standIn, {"a", "-r", "-sfx", "bigmod"}, mod) != 0)
            return std::fprintf(stderr, "stand-in failed\n"), 1;
        standInMs.push_back(msSince(t));
        standInSize = fs::file_size(mod / "bigmod.exe");
        fs::remove(mod / "bigmod.exe"); // 7-Zip alone must read the same input

        fs::remove(plainOut / "bigmod.exe");
        t = Clock::now();
        // 7zz writes its archive to plainOut, outside mod, so "." never picks up its own output.
        if (runQuiet(sevenZip, {"a", module, "-r", (plainOut / "bigmod.exe").native(), "."}, mod) != 0)
            return std::fprintf(stderr, "7zz failed\n"), 1;
        sevenMs.push_back(msSince(t));
        sevenSize = fs::file_size(plainOut / "bigmod.exe");
    }
    auto t = Clock::now();
    // Run once after the timed rounds and kept out of the medians.
    const JobOutcome modJob = PackQ1Mod("bigmod", (root / "Quake").native() + "/", (root / "out").native(), env);
    const double modJobMs = msSince(t);
    if (!modJob.delivered)
        return std::fprintf(stderr, "MOD job failed: %s\n", qPrintable(jobReason(modJob))), 1;

    const double s = median(standInMs), z = median(sevenMs);
    std::printf("(b) MOD of %.1f MB (half random, half text), median of %d runs\n", total / 1e6, kRuns);
    std::printf("    stand-in (rar a -r -sfx)  %8.0f ms   archive %llu bytes\n", s, (unsigned long long)standInSize);
    std::printf("    7zz a -sfx alone          %8.0f ms   archive %llu bytes\n", z, (unsigned long long)sevenSize);
    // Both figures are relative to 7zz, e.g. s = 1050 ms against z = 1000 ms prints +5.00 % time.
    std::printf("    stand-in over 7-Zip       %+7.2f %% time (target <= 5 %%), %+7.3f %% size (target within 1 %%)\n",
                100.0 * (s - z) / z, 100.0 * (double(standInSize) - double(sevenSize)) / double(sevenSize));
    std::printf("    PackQ1Mod job, once       %8.0f ms\n", modJobMs);
    return 0;
}
