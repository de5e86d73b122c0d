#pragma once
// What each archive target is to the jobs: the names its archives get, what
// it cannot carry, how its archive is made and how it is checked before
// delivery. The jobs stage an item's files the same way for every target and
// ask its format the rest, so a target is one format here (with its builder
// and its checker) beside its words in core/ArchiveTargets.h.

#include "core/ArchiveTargets.h"
#include "packaging/ArchiveVerifier.h"
#include "packaging/ArchiverRun.h"
#include "packaging/PackEnvironment.h"
#include "packaging/StagedTree.h"
#include "platform/NativePath.h"

#include <QString>
#include <vector>

enum class ItemKind { map, q1Mod, q2Mod };

// One job's archive as its builder gets it: the item's copies, staged at
// their places in the archive, and where the archive is to be written.
struct ArchiveBuild {
    ItemKind kind = ItemKind::map;
    PathString base;        // the map's name up to its first ".", or the MOD folder's name
    PathString files;       // the staged copies; a MOD's: the prefix's folder below it, if any
    PathString pack;        // a map's: the copies' second names, for an archiver that moves them
    PathString archive;     // where the archive is to be written
    PathString archiveName; // its file name
    PathString job;         // the job's private folder, which holds archive
    const StagedTree* staged = nullptr;
};

struct ArchiveFormat {
    ArchiveTarget target;
    // The archive's file name is the item's base plus this.
    const PathChar* mapSuffix;
    const PathChar* modSuffix;
    // Where a MOD folder called name goes in the archive: "" (its contents at
    // the top) or name + "/".
    PathString (*modPrefix)(ItemKind kind, const PathString& name);
    // Where a map's file goes, from its place below the folder it unpacks
    // into ("<game>/maps/dm1.bsp", see MapContents.h).
    PathString (*mapPlace)(const PathString& inArchive);
    // Where the user puts a map's or a MOD's archive, untranslated (context
    // "ArchiveFormat"), %1 the folder's name: for a target whose archive does
    // not unpack itself. Null: none to say.
    const char* mapPlacement;
    const char* modPlacement;
    // What it cannot carry, known before a byte is copied: by the names it
    // would hold, and by the files' sizes (each folder + "/" + relative
    // file, or the path as it stands with folder empty), then again on the
    // sizes as staged. Null: no such limit. Each gives the reason to refuse.
    QString (*namesRefusal)(const std::vector<PathString>& archivePaths);
    QString (*sizesRefusal)(const PathString& folder, const std::vector<PathString>& relativeFiles);
    QString (*stagedSizesRefusal)(const std::vector<SizedFile>& files);
    // How the archiver is asked: its self-extracting switch, and whether
    // only Trelvik's own archiver can make the archive (no search path).
    const PathChar* sfxSwitch;
    bool ownArchiverOnly;
    // Writes build.archive; done once it is complete.
    ArchiverRun (*build)(const ArchiveBuild& build, const PackEnvironment& env);
    // The check before delivery: sound when the archive holds exactly what
    // was staged, else why not (ArchiveVerifier.h).
    CheckOutcome (*check)(const ExpectedArchive& expected, const CheckLimits& limits);
};

const ArchiveFormat& archiveFormat(ArchiveTarget target);

// Where to put the archive of an item of kind for target, folder being the
// name of the game or MOD folder a map unpacks into, or of the folder a MOD
// folder lies in: "put it into id1/". Empty where the format says nothing.
QString placementNote(ArchiveTarget target, ItemKind kind, const PathString& folder);

// The folder a map unpacks into: its place's first part ("id1" of
// "id1/maps/dm1.bsp").
PathString mapUnpacksInto(const PathString& inArchive);
