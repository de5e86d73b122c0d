/*
 * Looks up files below one root folder without regard to letter case, opening everything through
 * the root's handle. find walks a "/"-separated name one part at a time. Each folder's listing is
 * read once, cached in listings_ and keyed by its case-folded names, and each matching entry goes
 * to judge. judge follows links by the same inside-the-root rule and turns the entry's kind into
 * Found, Missing or Refused. filesIn judges every entry of one folder the same way. When the root
 * does not open as a folder, every listing is empty, so every lookup comes back Missing.
 */
#include "packaging/LooseFiles.h"

#include <QCoreApplication>
#include <QList>
#include <cstring>

namespace fs = std::filesystem;

namespace {

// Converts a native name to its UTF-8 bytes, so that foldedKey folds names the same way whatever
// the platform's native string type.
std::string utf8Of(const PathString& native)
{
    const std::u8string u = fs::path(native).u8string();
    return std::string(u.begin(), u.end());
}

} // namespace

LooseFiles::LooseFiles(fs::path root)
    : root_(std::move(root))
{
    // The handle is kept only when the root opens as a folder; otherwise rootHandle_ stays invalid
    // and listing hands back empty listings.
    beneath::Opened r = beneath::openPath(root_.native());
    if (r.kind == beneath::Kind::Folder) {
        rootHandle_ = std::move(r.handle);
        // rootPath_ comes from the opened handle, so absolute links into the root are judged
        // against where the handle really points.
        rootPath_ = beneath::pathOf(rootHandle_);
    }
}

// error is read only for Unreadable, through strerror; every kind without its own case, such as
// Missing, File or Link, reads as "is not there".
QString LooseFiles::refusalOf(beneath::Kind kind, const PathString& relative, int error)
{
    const QString name = toDisplay(relative);
    switch (kind) {
    case beneath::Kind::Loop: return QCoreApplication::translate("LooseFiles", "the link \"%1\" %2").arg(name, QCoreApplication::translate("LooseFiles", "is a link loop"));
    case beneath::Kind::Outside:
        return QCoreApplication::translate("LooseFiles", "the link \"%1\" %2")
            .arg(name, QCoreApplication::translate("LooseFiles", "leads outside the game folder"));
    case beneath::Kind::Special:
        return QCoreApplication::translate("LooseFiles", "\"%1\" is a named pipe, socket or device").arg(name);
    case beneath::Kind::Folder: return QCoreApplication::translate("LooseFiles", "\"%1\" is a folder").arg(name);
    case beneath::Kind::Unreadable:
        return QCoreApplication::translate("LooseFiles", "\"%1\" cannot be read: %2")
            .arg(name, QString::fromLocal8Bit(std::strerror(error)));
    default: return QCoreApplication::translate("LooseFiles", "\"%1\" is not there").arg(name);
    }
}

// Valid UTF-8 is detected by round trip: decoding and re-encoding must give back the same bytes.
// For example, "MAPS" folds to "maps"; a name holding a lone 0xFF byte fails the round trip, so
// only its ASCII letters are lowered and its other bytes are kept as they are.
std::string LooseFiles::foldedKey(const std::string& utf8)
{
    const QByteArray bytes = QByteArray::fromStdString(utf8);
    const QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() == bytes)
        return text.toCaseFolded().toUtf8().toStdString();
    return bytes.toLower().toStdString();
}

// The cache entry is created before anything can fail, so a folder that cannot be opened is
// remembered as empty and is not opened again.
const LooseFiles::Listing& LooseFiles::listing(const PathString& folder)
{
    if (auto it = listings_.find(folder); it != listings_.end())
        return it->second;
    Listing& list = listings_[folder];
    if (!rootHandle_.valid())
        return list;
    beneath::Opened opened;
    const beneath::Handle* at = &rootHandle_;
    // An empty folder means the root, listed through rootHandle_ itself; any other folder is
    // reached by following links only while they stay inside the root.
    if (!folder.empty()) {
        opened = beneath::openFollowingInside(rootHandle_, rootPath_, folder);
        if (opened.kind != beneath::Kind::Folder)
            return list;
        at = &opened.handle;
    }
    int err = 0;
    for (const beneath::Listed& listed : beneath::list(*at, err)) {
        Entry e{listed.name, listed.kind};
        // Folded keys make "Map.ent" and "MAP.ENT" collide; the smaller native name wins, so
        // "MAP.ENT" is kept because upper-case ASCII sorts first.
        auto [it, added] = list.emplace(foldedKey(utf8Of(e.name)), e);
        // Two names that differ only in case (possible here, not on Windows):
        // the same one every time.
        if (!added && e.name < it->second.name)
            it->second = e;
    }
    return list;
}

// wantFile decides which kind counts as Found: the last part of a name must be a file and every
// earlier part a folder, so the wrong kind reads as Missing. A link is judged by what it leads to,
// and a dangling link or one to a special file gets its own phrase.
LooseFiles::Lookup LooseFiles::judge(const PathString& relative, const Entry& entry, bool wantFile)
{
    Lookup l;
    l.relative = relative;
    beneath::Kind kind = entry.kind;
    if (kind == beneath::Kind::Link) {
        // What the link leads to, reached by the rule the job stages by.
        kind = beneath::openFollowingInside(rootHandle_, rootPath_, relative).kind;
        if (kind == beneath::Kind::Missing) {
            l.result = Result::Refused;
            l.refusal = QCoreApplication::translate("LooseFiles", "the link \"%1\" %2")
                            .arg(toDisplay(relative), QCoreApplication::translate("LooseFiles", "is a dangling link"));
            return l;
        }
        if (kind == beneath::Kind::Special) {
            l.result = Result::Refused;
            l.refusal = QCoreApplication::translate("LooseFiles", "the link \"%1\" %2")
                            .arg(toDisplay(relative),
                                 QCoreApplication::translate("LooseFiles", "leads to a named pipe, socket or device"));
            return l;
        }
    }
    switch (kind) {
    case beneath::Kind::Folder: l.result = wantFile ? Result::Missing : Result::Found; return l;
    case beneath::Kind::File: l.result = wantFile ? Result::Found : Result::Missing; return l;
    case beneath::Kind::Special:
    case beneath::Kind::Loop:
    case beneath::Kind::Outside:
        l.result = Result::Refused;
        l.refusal = refusalOf(kind, relative);
        return l;
    // Missing, Unreadable and any other kind come back as Missing, with no refusal.
    default: return l;
    }
}

// Each part is matched by folded key, and the path is rebuilt with the spelling on disk:
// "Textures/WALL.tga", with "textures/wall.tga" on disk, gives relative "textures/wall.tga".
LooseFiles::Lookup LooseFiles::find(const QByteArray& relative)
{
    PathString folder;
    const QList<QByteArray> parts = relative.split('/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // The map's bytes spelt the way this system spells names.
        const std::string part = utf8Of(fs::path(parts[i].toStdString()).native());
        const Listing& list = listing(folder);
        const auto it = list.find(foldedKey(part));
        // An unmatched part ends the lookup with the default Lookup, which is Missing.
        if (it == list.end())
            return {};
        const PathString path = folder.empty() ? it->second.name : folder + TPATH("/") + it->second.name;
        const bool last = i + 1 == parts.size();
        Lookup l = judge(path, it->second, last);
        // The walk stops early when a folder on the way is not Found, so a link refused partway
        // down refuses the whole name.
        if (last || l.result != Result::Found)
            return l;
        folder = path;
    }
    return {};
}

// Every entry, in folded-key order, is judged as a wanted file, so folders come back Missing and
// callers filter on result.
std::vector<LooseFiles::Listed> LooseFiles::filesIn(const PathString& folder)
{
    std::vector<Listed> files;
    for (const auto& [key, entry] : listing(folder)) {
        const PathString path = folder.empty() ? entry.name : folder + TPATH("/") + entry.name;
        files.push_back({entry.name, judge(path, entry, true)});
    }
    return files;
}
