#include "packaging/ArchiveFormat.h"

#include "packaging/ArchiverBuild.h"
#include "packaging/ArchiveVerifierParts.h"
#include "packaging/ModTreeCheck.h"

#include <array>

namespace {

// A RAR archive holds a Quake MOD's contents (unpacked in the MOD folder)
// and a Quake 2 MOD folder itself (unpacked in the game folder).
PathString rarModPrefix(ItemKind kind, const PathString& name)
{
    return kind == ItemKind::q2Mod ? name + TPATH("/") : PathString();
}

PathString asFound(const PathString& inArchive) { return inArchive; }

QString windowsSizes(const PathString& folder, const std::vector<PathString>& relativeFiles)
{
    return checkWindowsSizes(folder, relativeFiles);
}

QString windowsStagedSizes(const std::vector<SizedFile>& files) { return checkWindowsSizes(files); }

QString checkWindows(const ExpectedArchive& expected, const CheckLimits& limits)
{
    return verifier::checkProgram(expected, limits, verifier::readNsis);
}

QString checkLinux(const ExpectedArchive& expected, const CheckLimits& limits)
{
    return verifier::checkProgram(expected, limits, verifier::readInProcess);
}

// clang-format off
const std::array<ArchiveFormat, 2> kFormats{{
    // NSIS's installer, made by Trelvik's own archiver only; read here.
    {ArchiveTarget::Windows, TPATH(".exe"), TPATH(".exe"), rarModPrefix, asFound,
     checkWindowsNames, windowsSizes, windowsStagedSizes,
     TPATH("-sfxwindows.sfx"), true, buildWithArchiver, checkWindows},
    // An ELF program with 7-Zip's (or a RAR's) data; read with libarchive.
    {ArchiveTarget::Linux, TPATH(".exe"), TPATH(".exe"), rarModPrefix, asFound,
     nullptr, nullptr, nullptr,
     TPATH("-sfx"), false, buildWithArchiver, checkLinux},
}};
// clang-format on

} // namespace

const ArchiveFormat& archiveFormat(ArchiveTarget target)
{
    for (const ArchiveFormat& f : kFormats)
        if (f.target == target)
            return f;
    return kFormats.front();
}
