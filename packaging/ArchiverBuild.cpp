/*
 * Builds a self-extracting archive by running an archiver on the staged files; the item's kind
 * chooses the program, its words, the folder it runs in and the test that tells the run is done.
 */
#include "packaging/ArchiverBuild.h"

#include "packaging/FileSizeOf.h"
#include "platform/FileOps.h"

#include <filesystem>

namespace fs = std::filesystem;

ArchiverRun buildWithArchiver(const ArchiveBuild& build, const PackEnvironment& env)
{
    const PathChar* switchText = archiveFormat(env.target).sfxSwitch;
    // A target whose format names no switch of its own gets "-sfx".
    const PathString sfx = switchText ? switchText : TPATH("-sfx");
    const std::uint64_t bytes = build.staged ? build.staged->bytes : 0;
    // The archive counts as written only once it is a file of nonzero size, so a created but still
    // empty file does not end the wait.
    auto written = [&] { return fileops::isFile(build.archive) && FileSizeOf(build.archive) != 0; };
    if (build.kind == ItemKind::map) {
        // "m" moves every staged file into the archive; the map's going is
        // what the job waits for.
        const PathString stagedMap = build.staged && !build.staged->files.empty()
            ? (fs::path(build.pack) / fs::path(build.staged->files.front().path).make_preferred()).native()
            : PathString();
        return runArchiver(
            TPATH("winrar95"), withNames({TPATH("m"), TPATH("-r"), sfx}, {build.base}), build.pack, env,
            [&] { return !fileops::isFile(stagedMap) && written(); }, {build.archiveName, true}, {}, bytes);
    }
    // The archive's name given as a path: it is written beside the copies.
    const PathString archiveBase = build.job + kPathSeparator + build.base;
    // A q1Mod gets rar and the archive path alone; other kinds get winrar95 with build.base named
    // too.
    const bool q1 = build.kind == ItemKind::q1Mod;
    const std::vector<PathString> words = q1 ? withNames({TPATH("a"), TPATH("-r"), sfx}, {archiveBase})
                                             : withNames({TPATH("a"), TPATH("-r"), sfx}, {archiveBase, build.base});
    return runArchiver(q1 ? TPATH("rar") : TPATH("winrar95"), words, build.files, env, written, {build.archiveName},
                       build.job, bytes);
}
