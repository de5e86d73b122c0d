#include "packaging/MapContents.h"

#include "core/Modes.h"
#include "mapfile/BspHeader.h"
#include "mapfile/MapReferences.h"
#include "packaging/LooseFiles.h"
#include "platform/BeneathFolder.h"

#include <QCoreApplication>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

const char* const kCompanionExtensions[] = {".lit", ".vis", ".ent", ".loc", ".txt"};

std::string folded(const PathString& name)
{
    const std::u8string u = fs::path(name).u8string();
    return LooseFiles::foldedKey(std::string(u.begin(), u.end()));
}

bool foldedIs(const PathString& name, const char* lowerAscii) { return folded(name) == lowerAscii; }

bool isPak(const PathString& name)
{
    const std::string f = folded(name);
    return f.size() > 4 && f.compare(f.size() - 4, 4, ".pak") == 0;
}

// See the header for what counts as a game or MOD folder; loose is rooted
// at folder.
bool isGameOrModFolder(const fs::path& folder, LooseFiles& loose)
{
    const PathString name = folder.filename().native();
    if (foldedIs(name, "id1") || foldedIs(name, "baseq2"))
        return true;
    for (const auto& f : loose.filesIn({}))
        if (f.lookup.result == LooseFiles::Result::Found
            && (marksModFolder(f.name) || isPak(f.name)))
            return true;
    std::error_code ec;
    for (fs::directory_iterator it(folder.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const PathString sibling = it->path().filename().native();
        std::error_code dec;
        if ((foldedIs(sibling, "id1") || foldedIs(sibling, "baseq2")) && it->is_directory(dec))
            return true;
    }
    return false;
}

// The map's name without its ".bsp" (or whatever its last extension is).
PathString stem(const PathString& fileName)
{
    const auto dot = fileName.rfind(PathChar('.'));
    return dot == PathString::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

// The files of the archive, each place taken once.
class ArchiveFiles {
public:
    explicit ArchiveFiles(MapContents& c)
        : c_(c)
    {
    }
    void add(const PathString& source, const PathString& inArchive, const fs::path& root,
             const PathString& belowRoot)
    {
        if (taken_.insert(folded(inArchive)).second)
            c_.files.push_back({source, inArchive, root.native(), belowRoot});
    }

private:
    MapContents& c_;
    // Windows holds one of two names that differ only in case.
    std::set<std::string> taken_;
};

// Adds the files beside the map named as it with a companion's extension, in
// the order of the extensions. folder: the map's folder as loose names it.
void addCompanions(LooseFiles& loose, const fs::path& root, const PathString& folder, const fs::path& mapFolder,
                   const PathString& fileName, const PathString& archiveMaps, ArchiveFiles& files, MapContents& c)
{
    const std::vector<LooseFiles::Listed> beside = loose.filesIn(folder);
    for (const char* ext : kCompanionExtensions) {
        const std::string wanted = folded(stem(fileName) + fs::path(ext).native());
        for (const LooseFiles::Listed& f : beside) {
            if (folded(f.name) != wanted)
                continue;
            if (f.lookup.result == LooseFiles::Result::Refused)
                c.leftOut << f.lookup.refusal;
            else if (f.lookup.result == LooseFiles::Result::Found)
                files.add((mapFolder / f.name).native(), archiveMaps + f.name, root,
                          folder.empty() ? f.name : folder + TPATH("/") + f.name);
        }
    }
}

// Adds each file the map names that lies loose below game, at its place
// below top; counts those that do not.
void addNamedFiles(LooseFiles& loose, const std::vector<NamedFile>& named, const fs::path& game, const PathString& top,
                   ArchiveFiles& files, MapContents& c)
{
    for (const NamedFile& n : named) {
        bool found = false;
        bool refused = false;
        for (const QByteArray& candidate : n.candidates) {
            const LooseFiles::Lookup l = loose.find(candidate);
            if (l.result == LooseFiles::Result::Found) {
                files.add((game / l.relative).native(), top + TPATH("/") + l.relative, game, l.relative);
                found = true;
            } else if (l.result == LooseFiles::Result::Refused) {
                c.leftOut << l.refusal;
                refused = true;
            }
        }
        c.inPaks += found || refused ? 0 : 1;
    }
    // A link on the way refuses every name that passes it: say so once.
    c.leftOut.removeDuplicates();
}

} // namespace

MapContents mapContents(const PathString& mapPath, bool withCompanions, const std::atomic<bool>* stop)
{
    MapContents c;
    const fs::path map(mapPath);
    const fs::path mapFolder = map.parent_path();
    const fs::path game = mapFolder.parent_path();
    const bool inMaps = foldedIs(mapFolder.filename().native(), "maps") && !game.filename().empty();

    // Read through a handle checked as a file: a named pipe in the map's
    // place would hold the job before any archiver could be timed.
    const beneath::Opened opened = beneath::openPath(mapPath);
    std::ifstream in;
    if (opened.kind == beneath::Kind::File)
        in.open(std::filesystem::path(beneath::pathToOpened(opened.handle)), std::ios::binary);
    BspReader reader(in);
    // Rooted at the game folder when there is one, else at the map's folder.
    LooseFiles loose(inMaps ? game : mapFolder);
    const bool inGame = inMaps && isGameOrModFolder(game, loose);
    const PathString top = inGame ? game.filename().native() : gameFolder(reader.header().game);
    // Games look in "maps" in small letters; a folder spelt "MAPS" on a disk
    // that ignores case would be a second folder beside it where the archive
    // unpacks. The game or MOD folder keeps its own name.
    const PathString fileName = map.filename().native();
    const PathString archiveMaps = top + TPATH("/maps/");

    ArchiveFiles files(c);
    // A map that is no link is staged from below the folder its other files
    // come from, by the same handle: should it be made a link meanwhile,
    // only one that stays in that folder is followed.
    std::error_code ec;
    if (fs::is_symlink(map, ec))
        files.add(mapPath, archiveMaps + fileName, {}, {});
    else if (inMaps)
        files.add(mapPath, archiveMaps + fileName, game, mapFolder.filename().native() + TPATH("/") + fileName);
    else
        files.add(mapPath, archiveMaps + fileName, mapFolder, fileName);
    if (!withCompanions)
        return c;
    const MapReferences refs = readMapReferences(reader, stop);
    if (refs.stopped) {
        c.stopped = true;
        return c;
    }
    if (!refs.problem.isEmpty()) {
        c.packedAlone = refs.problem;
        return c;
    }
    addCompanions(loose, inMaps ? game : mapFolder, inMaps ? mapFolder.filename().native() : PathString(), mapFolder,
                  fileName, archiveMaps, files, c);
    for (const QString& r : refs.refused)
        c.leftOut << QCoreApplication::translate("MapContents", "the name %1").arg(r);
    if (inMaps)
        addNamedFiles(loose, refs.files, game, top, files, c);
    else
        c.notLookedFor = int(refs.files.size()); // no game folder to look in
    return c;
}

QStringList mapContentsNotes(const MapContents& contents)
{
    QStringList notes;
    if (!contents.packedAlone.isEmpty())
        notes << QCoreApplication::translate("MapContents", "packed alone: %1").arg(contents.packedAlone);
    for (const QString& l : contents.leftOut)
        notes << QCoreApplication::translate("MapContents", "left out: %1").arg(l);
    if (contents.inPaks > 0)
        notes << QCoreApplication::translate("MapContents",
                                             "%n named file(s) is/are not loose: taken to be in the game's .pak files",
                                             nullptr, contents.inPaks);
    if (contents.notLookedFor > 0)
        notes << QCoreApplication::translate(
            "MapContents", "%n named file(s) is/are not looked for: the map lies in no \"maps\" folder of a game",
            nullptr, contents.notLookedFor);
    return notes;
}
