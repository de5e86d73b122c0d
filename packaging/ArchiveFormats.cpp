#include "packaging/ArchiveFormat.h"

#include "packaging/ArchiveVerifierParts.h"
#include "packaging/ArchiverBuild.h"
#include "packaging/ModTreeCheck.h"
#include "packaging/PackageWriter.h"

#include <QCoreApplication>

#include <array>

namespace {

// A RAR archive holds a Quake MOD's contents (unpacked in the MOD folder)
// and a Quake 2 MOD folder itself (unpacked in the game folder).
PathString rarModPrefix(ItemKind kind, const PathString& name)
{
    return kind == ItemKind::q2Mod ? name + TPATH("/") : PathString();
}

PathString asFound(const PathString& inArchive) { return inArchive; }

// A package holds a MOD folder itself, for either game: unzipped in the game
// folder, it is the MOD folder there.
PathString packageModPrefix(ItemKind, const PathString& name) { return name + TPATH("/"); }

// A package is loaded from inside the game or MOD folder: its files at their
// places below that folder ("maps/dm1.bsp").
PathString belowGameFolder(const PathString& inArchive)
{
    const auto slash = inArchive.find(PathChar('/'));
    return slash == PathString::npos ? inArchive : inArchive.substr(slash + 1);
}

QString windowsSizes(const PathString& folder, const std::vector<PathString>& relativeFiles)
{
    return checkWindowsSizes(folder, relativeFiles);
}

QString windowsStagedSizes(const std::vector<SizedFile>& files) { return checkWindowsSizes(files); }

CheckOutcome checkWindows(const ExpectedArchive& expected, const CheckLimits& limits)
{
    return verifier::checkProgram(expected, limits, verifier::readNsis);
}

CheckOutcome checkLinux(const ExpectedArchive& expected, const CheckLimits& limits)
{
    return verifier::checkProgram(expected, limits, verifier::readInProcess);
}

CheckOutcome checkPackage(const ExpectedArchive& expected, const CheckLimits& limits)
{
    if (verifier::stopRaised(limits))
        return {CheckCode::Stopped};
    return verifier::outcomeOf(verifier::readZip(expected, limits));
}

// clang-format off
const std::array<ArchiveFormat, 3> kFormats{{
    // NSIS's installer, made by Trelvik's own archiver only; read here.
    {ArchiveTarget::Windows, TPATH(".exe"), TPATH(".exe"), rarModPrefix, asFound, nullptr, nullptr,
     checkWindowsNames, windowsSizes, windowsStagedSizes,
     TPATH("-sfxwindows.sfx"), true, buildWithArchiver, checkWindows},
    // An ELF program with 7-Zip's (or a RAR's) data; read with libarchive.
    {ArchiveTarget::Linux, TPATH(".exe"), TPATH(".exe"), rarModPrefix, asFound, nullptr, nullptr,
     nullptr, nullptr, nullptr,
     TPATH("-sfx"), false, buildWithArchiver, checkLinux},
    // A zip written here, no archiver involved; zip64 carries files of
    // 4 GiB and more, so it has no size limit of its own.
    {ArchiveTarget::Package, TPATH(".pk3"), TPATH(".zip"), packageModPrefix, belowGameFolder,
     QT_TRANSLATE_NOOP("ArchiveFormat", "put it into %1/"), QT_TRANSLATE_NOOP("ArchiveFormat", "unzip it in %1/"),
     nullptr, nullptr, nullptr,
     nullptr, false, buildPackage, checkPackage},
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

QString placementNote(ArchiveTarget target, ItemKind kind, const PathString& folder)
{
    const ArchiveFormat& format = archiveFormat(target);
    const char* text = kind == ItemKind::map ? format.mapPlacement : format.modPlacement;
    return text ? QCoreApplication::translate("ArchiveFormat", text).arg(toDisplay(folder)) : QString();
}

PathString mapUnpacksInto(const PathString& inArchive) { return inArchive.substr(0, inArchive.find(PathChar('/'))); }
