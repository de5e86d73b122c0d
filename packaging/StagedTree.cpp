/*
 * Copies an item's files into a job's staging folder through handles opened beneath their roots.
 * Each file's archive name, copy path, source path and size are recorded in a StagedTree. ModWalk
 * opens the MOD folder below its parent and walks it depth-first by handle, creating each staged
 * folder as it enters it. It follows a link only by resolving its relative path again from the
 * root, and with an empty target folder it only checks and records. stageMapFiles opens each
 * listed file by path or below a cached root, makes missing staged folders through StagedFolders,
 * and can give each copy a second name in a pack folder. Both stop at the first refusal and return
 * it as a sentence.
 */
#include "packaging/StagedTree.h"

#include "packaging/LooseFiles.h"
#include "packaging/MessagePath.h"
#include "platform/BeneathFolder.h"
#include "platform/PathRules.h"

#include <QCoreApplication>
#include <cstring>
#include <map>
#include <set>
#include <optional>

using beneath::Handle;
using beneath::Kind;
using beneath::Opened;

namespace {

// strerror's text is decoded in the local 8-bit encoding.
QString why(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

PathString joined(const PathString& folder, const PathString& name)
{
    // An empty folder gives the bare name, so top-level entries get no leading "/".
    return folder.empty() ? name : folder + TPATH("/") + name;
}

QString copyFailed(const StageTarget& target, const PathString& where, int err)
{
    // A full disk is named by shownFolder only when one is set; otherwise the general sentence
    // names where.
    if (beneath::isOutOfSpace(err) && !target.shownFolder.empty())
        return QCoreApplication::translate("StagedTree",
                                           "The files cannot be copied for the archiver: no space left on \"%1\".")
            .arg(messagePath(target.shownFolder));
    return QCoreApplication::translate("StagedTree", "The copy \"%1\" for the archiver cannot be made: %2.")
        .arg(messagePath(where), why(err));
}

// The staging side of a walk: the folder the copies go in, as a handle, and
// the second one for an archiver that moves what it packs.
struct Into {
    // Borrowed handles owned by the walk's callers; a null folder means files are only walked and
    // recorded, not copied.
    const Handle* folder = nullptr;
    const Handle* pack = nullptr;
    PathString path; // target.folder followed by the place
};

class ModWalk {
public:
    ModWalk(const PathString& modFolder, const PathString& prefix, const StageTarget& target, StagedTree& tree)
        : modFolder_(modFolder), prefix_(prefix), target_(target), tree_(tree)
    {
    }

    QString run()
    {
        // The MOD folder itself is no link (a link to a folder is no MOD):
        // opened below its parent, so that it cannot be made one meanwhile.
        PathString folder = modFolder_;
        // Trailing separators are dropped, but a lone "/" is kept: "/q2/mymod//" becomes
        // "/q2/mymod".
        while (folder.size() > 1 && folder.back() == kPathSeparator)
            folder.pop_back();
        const auto slash = folder.rfind(kPathSeparator);
        Opened root;
        // A name without a separator is opened as it stands; a separator at index 0 makes "/" the
        // parent, so "/mod" opens "mod" below "/".
        if (slash == PathString::npos) {
            root = beneath::openPath(folder);
        } else {
            const Opened parent = beneath::openPath(slash == 0 ? PathString(1, kPathSeparator) : folder.substr(0, slash));
            // A parent that is not a folder passes on its kind and error as the root's result.
            root = parent.kind == Kind::Folder ? beneath::openIn(parent.handle, folder.substr(slash + 1))
                                               : Opened{parent.kind, {}, 0, parent.error};
        }
        if (root.kind == Kind::Link)
            return QCoreApplication::translate("StagedTree", "The MOD folder \"%1\" was made a link; nothing was packed.")
                .arg(messagePath(modFolder_));
        if (root.kind != Kind::Folder)
            return QCoreApplication::translate("ModTreeCheck", "The MOD folder \"%1\" cannot be read: %2.")
                .arg(messagePath(modFolder_), why(root.error ? root.error : ENOTDIR));
        root_ = std::move(root.handle);
        // The root's path as the handle resolves it; openFollowingInside uses it to judge whether
        // a link stays inside.
        rootPath_ = beneath::pathOf(root_);
        // With no staging folder, into is empty and the walk only checks and records.
        if (target_.folder.empty())
            return walk(root_, {}, {});
        Opened into = beneath::openPath(target_.folder);
        if (into.kind != Kind::Folder)
            return cannotStage(target_.folder, into.error ? into.error : ENOTDIR);
        // The prefix (a Q2 MOD's own name) is a folder of the archive too.
        Handle top = std::move(into.handle);
        PathString place = target_.folder;
        if (!prefix_.empty()) {
            // The prefix ends in a separator that is dropped here: "mymod/" makes the folder
            // "mymod".
            const PathString name = prefix_.substr(0, prefix_.size() - 1);
            Opened made = beneath::makeFolderIn(top, name);
            if (made.kind != Kind::Folder)
                return cannotStage(joined(place, name), made.error);
            QString refused = walk(root_, {}, {&made.handle, nullptr, joined(place, name)});
            // The date and mode are set after the walk, because writing entries into the folder
            // would change its date again.
            beneath::keepDateAndMode(root_, made.handle);
            return refused;
        }
        return walk(root_, {}, {&top, nullptr, place});
    }

private:
    PathString shown(const PathString& relative) const
    {
        // With the MOD folder "/q2/mod", the relative path "maps/a.bsp" is shown as
        // "/q2/mod/maps/a.bsp".
        return relative.empty() ? modFolder_ : paths::withTrailingSeparator(modFolder_, kPathSeparator) + relative;
    }

    QString cannotStage(const PathString& where, int err) const { return copyFailed(target_, where, err); }

    QString linkReason(const Handle& folder, const PathString& name, const PathString& relative, Kind kind) const
    {
        QString what;
        switch (kind) {
        case Kind::Loop: what = QCoreApplication::translate("ModTreeCheck", "is a link loop"); break;
        case Kind::Missing: what = QCoreApplication::translate("ModTreeCheck", "is a dangling link"); break;
        case Kind::Special:
            what = QCoreApplication::translate("ModTreeCheck", "leads to a named pipe, socket or device");
            break;
        // Any other kind, such as a target outside the root, takes this wording.
        default: what = QCoreApplication::translate("ModTreeCheck", "leads outside the MOD folder"); break;
        }
        return QCoreApplication::translate("ModTreeCheck", "The link \"%1\" (to \"%2\") %3; nothing was packed.")
            .arg(messagePath(shown(relative)), messagePath(beneath::linkTarget(folder, name)), what);
    }

    QString special(const PathString& relative) const
    {
        return QCoreApplication::translate(
                   "ModTreeCheck",
                   "\"%1\" is a named pipe, socket or device, which cannot be packed; nothing was packed.")
            .arg(messagePath(shown(relative)));
    }

    QString unreadableFolder(const PathString& relative, int err) const
    {
        if (relative.empty())
            return QCoreApplication::translate("ModTreeCheck", "The MOD folder \"%1\" cannot be read: %2.")
                .arg(messagePath(modFolder_), why(err));
        return QCoreApplication::translate("ModTreeCheck",
                                           "The folder \"%1\" in the MOD cannot be read: %2; nothing was packed.")
            .arg(messagePath(shown(relative)), why(err));
    }

    // A null stop function means the walk is never stopped.
    bool stopped() const { return target_.stop && target_.stop(); }

    // Walks folder (at relative below the root), staging into into.
    QString walk(const Handle& folder, const PathString& relative, const Into& into)
    {
        const beneath::Identity id = beneath::identityOf(folder);
        if (!onTheWay_.insert(id).second)
            return {}; // reported by the link that led here
        int err = 0;
        // An empty relative path is the MOD folder itself, which unreadableFolder words
        // differently.
        const std::vector<beneath::Listed> entries = beneath::list(folder, err);
        if (err)
            return unreadableFolder(relative, err);
        for (const beneath::Listed& e : entries) {
            if (stopped())
                return stagingStoppedText();
            const PathString rel = joined(relative, e.name);
            if (e.kind == Kind::Special)
                return special(rel); // never opened
            Opened o;
            // An entry listed as a link, or turned into one since the listing, goes through the
            // link rule.
            bool viaLink = e.kind == Kind::Link;
            if (!viaLink) {
                o = beneath::openIn(folder, e.name);
                // Made a link since it was listed: the link's rule, as if it
                // had been one all along.
                viaLink = o.kind == Kind::Link;
            }
            if (viaLink) {
                // The link is resolved again from the root by its relative path, so its target
                // must lie within the root.
                o = beneath::openFollowingInside(root_, rootPath_, rel);
                // A link to a folder already on the current path is refused as a loop.
                if (o.kind == Kind::Folder && onTheWay_.count(beneath::identityOf(o.handle)))
                    o = Opened{Kind::Loop, {}, 0, 0};
                // Only a file, a folder or an unreadable target passes on; every other kind is
                // refused with the link and its target named.
                if (o.kind != Kind::File && o.kind != Kind::Folder && o.kind != Kind::Unreadable)
                    return linkReason(folder, e.name, rel, o.kind);
            }
            switch (o.kind) {
            case Kind::File:
                if (QString failed = stageFile(o, e.name, rel, into); !failed.isEmpty())
                    return failed;
                break;
            case Kind::Folder: {
                if (QString failed = enter(o.handle, e.name, rel, into); !failed.isEmpty())
                    return failed;
                break;
            }
            case Kind::Special: return special(rel);
            case Kind::Missing:
                return QCoreApplication::translate("StagedTree",
                                                   "\"%1\" went away while the MOD was packed; nothing was packed.")
                    .arg(messagePath(shown(rel)));
            default:
                // An entry listed as a folder keeps the folder wording even when opening it
                // failed.
                if (e.kind == Kind::Folder)
                    return unreadableFolder(rel, o.error);
                return QCoreApplication::translate("StagedTree", "\"%1\" cannot be read: %2; nothing was packed.")
                    .arg(messagePath(shown(rel)), why(o.error));
            }
        }
        // Only the current path is kept, so a folder reached again through another branch is
        // walked again.
        onTheWay_.erase(id);
        return {};
    }

    QString enter(const Handle& folder, const PathString& name, const PathString& rel, const Into& into)
    {
        // A folder is recorded before its contents, with the prefix, even when nothing is copied.
        tree_.folders.push_back(prefix_ + rel);
        if (!into.folder)
            return walk(folder, rel, into);
        Opened made = beneath::makeFolderIn(*into.folder, name);
        if (made.kind != Kind::Folder)
            return cannotStage(joined(into.path, name), made.error);
        QString failed = walk(folder, rel, {&made.handle, nullptr, joined(into.path, name)});
        // Set after the walk, for the same reason as for the prefix folder.
        beneath::keepDateAndMode(folder, made.handle);
        return failed;
    }

    QString stageFile(const Opened& file, const PathString& name, const PathString& rel, const Into& into)
    {
        const PathString inArchive = prefix_ + rel;
        if (into.folder) {
            beneath::StagedBy by = beneath::StagedBy::Copy;
            // stageFile sets by to Reflink when the copy is one; ECANCELED means the stop function
            // fired during the copy.
            if (const int err = beneath::stageFile(file.handle, *into.folder, name, by, target_.stop)) {
                if (err == ECANCELED)
                    return stagingStoppedText();
                return cannotStage(joined(into.path, name), err);
            }
            // The comparison adds 0 or 1.
            tree_.reflinked += by == beneath::StagedBy::Reflink;
        }
        // With no staging folder, the copy path is the source's shown path.
        tree_.files.push_back({inArchive, into.folder ? joined(into.path, name) : shown(rel)});
        tree_.sources.push_back({shown(rel), file.bytes});
        // The size is the one read through the opened handle.
        tree_.bytes += file.bytes;
        return {};
    }

    // References to the caller's arguments: stageModTree's temporary ModWalk lives only for that
    // call.
    const PathString& modFolder_;
    const PathString& prefix_;
    const StageTarget& target_;
    StagedTree& tree_;
    Handle root_;
    PathString rootPath_;
    // Folders are told apart by what they are, not by their names: a link
    // that leads back into a folder on the way would be walked for ever.
    std::set<beneath::Identity> onTheWay_;
};

// The folders of a staged tree, each made once and kept open.
class StagedFolders {
public:
    explicit StagedFolders(Handle top)
    {
        // The empty key is the top folder; the lookups below stop there.
        folders_[{}] = std::move(top);
    }
    bool valid() const { return folders_.at({}).valid(); }

    // The folder of relative ("a/b/file": "a/b"), made when missing.
    const Handle* folderOf(const PathString& relative, int& err)
    {
        // Tracing "a/b/file": the folder "a/b" is missing, so "a" is looked up and, if missing, is
        // made below the top found under ""; then "b" is made below "a". For "a/b", rfind gives 1
        // and the name "b"; for "a", npos plus one wraps to 0 and the name is "a".
        const auto slash = relative.rfind('/');
        const PathString folder = slash == PathString::npos ? PathString() : relative.substr(0, slash);
        if (auto it = folders_.find(folder); it != folders_.end())
            return &it->second;
        const Handle* parent = folderOf(folder, err);
        if (!parent)
            return nullptr;
        Opened made = beneath::makeFolderIn(*parent, folder.substr(slash == 0 ? 0 : folder.rfind('/') + 1));
        if (made.kind != Kind::Folder) {
            err = made.error ? made.error : ENOTDIR;
            return nullptr;
        }
        // std::map keeps its nodes in place on insert, so pointers returned earlier stay valid.
        return &(folders_[folder] = std::move(made.handle));
    }

private:
    std::map<PathString, Handle> folders_;
};

PathString fileNameOf(const PathString& relative)
{
    const auto slash = relative.rfind('/');
    return slash == PathString::npos ? relative : relative.substr(slash + 1);
}

} // namespace

QString stagingStoppedText()
{
    return QCoreApplication::translate("StagedTree", "Stopped while the files were copied for the archiver.");
}

QString stageModTree(const PathString& modFolder, const PathString& prefix, const StageTarget& target,
                     StagedTree& tree)
{
    // The temporary lives until the call returns, so the references it holds stay valid.
    return ModWalk(modFolder, prefix, target, tree).run();
}

QString stageMapFiles(const std::vector<ArchiveFile>& files, const StageTarget& target, StagedTree& tree)
{
    auto cannotStage = [&target](const PathString& where, int err) { return copyFailed(target, where, err); };
    // The staging folder must already exist as a folder.
    Opened top = beneath::openPath(target.folder);
    if (top.kind != Kind::Folder)
        return cannotStage(target.folder, top.error ? top.error : ENOTDIR);
    StagedFolders staged(std::move(top.handle));
    std::optional<StagedFolders> pack;
    // The pack folder is optional; when set, each copy also gets a name below it.
    if (!target.packFolder.empty()) {
        Opened p = beneath::openPath(target.packFolder);
        if (p.kind != Kind::Folder)
            return cannotStage(target.packFolder, p.error ? p.error : ENOTDIR);
        pack.emplace(std::move(p.handle));
    }
    // Each root opened once, with the path links may name it by.
    std::map<PathString, std::pair<Handle, PathString>> roots;
    for (const ArchiveFile& f : files) {
        // Checked before each file; stageFile checks again during a copy.
        if (target.stop && target.stop())
            return stagingStoppedText();
        Opened o;
        if (f.root.empty()) {
            // A map the link rule allowed as a link when its job began:
            // opened as it stands, still checked as a file on the handle.
            o = beneath::openPath(f.source);
        } else {
            auto it = roots.find(f.root);
            // Each root is opened once. One that is not a folder is kept with an invalid handle
            // and an empty path, so every file under it counts as missing without opening it
            // again.
            if (it == roots.end()) {
                Opened r = beneath::openPath(f.root);
                PathString rootPath = r.kind == Kind::Folder ? beneath::pathOf(r.handle) : PathString();
                it = roots.emplace(f.root, std::make_pair(std::move(r.handle), std::move(rootPath))).first;
            }
            if (it->second.first.valid())
                o = beneath::openFollowingInside(it->second.first, it->second.second, f.belowRoot);
            else
                o.kind = Kind::Missing;
        }
        // Anything but a regular file is refused, naming the path below the root, or the source
        // when there is no root.
        if (o.kind != Kind::File)
            return QCoreApplication::translate("StagedTree", "\"%1\" changed while the map was packed (%2).")
                .arg(messagePath(f.source), LooseFiles::refusalOf(o.kind, f.belowRoot.empty() ? f.source : f.belowRoot,
                                                                o.error));
        int err = 0;
        // The copy's folder is made on demand, from the top down.
        const Handle* folder = staged.folderOf(f.inArchive, err);
        if (!folder)
            return cannotStage(joined(target.folder, f.inArchive), err);
        const PathString name = fileNameOf(f.inArchive);
        beneath::StagedBy by = beneath::StagedBy::Copy;
        if (const int failed = beneath::stageFile(o.handle, *folder, name, by, target.stop)) {
            if (failed == ECANCELED)
                return stagingStoppedText();
            return cannotStage(joined(target.folder, f.inArchive), failed);
        }
        tree.reflinked += by == beneath::StagedBy::Reflink;
        if (pack) {
            // The second name sits at the same archive place below the pack folder, in folders
            // made there on demand.
            const Handle* second = pack->folderOf(f.inArchive, err);
            if (!second)
                return cannotStage(joined(target.packFolder, f.inArchive), err);
            if (const int failed = beneath::secondName(*folder, name, *second, name))
                return cannotStage(joined(target.packFolder, f.inArchive), failed);
        }
        // The copy path is the staging folder joined with the file's archive place.
        tree.files.push_back({f.inArchive, joined(target.folder, f.inArchive)});
        tree.sources.push_back({f.source, o.bytes});
        tree.bytes += o.bytes;
    }
    return {};
}
