#pragma once
// Files below one folder (a game folder), found by "/"-separated relative
// names whose parts are compared without regard to letter case, as Windows
// finds them. Each folder is listed once, however many names are looked up
// in it. Nothing outside the root is reached: everything is opened below the
// root's handle, and a link on the way, or the file itself, is followed only
// while it stays inside the root (platform/BeneathFolder.h; the job stages
// the files it packs by the same rule, StagedTree.h); named pipes, sockets
// and devices are refused.

#include "platform/BeneathFolder.h"
#include "platform/NativePath.h"

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

class LooseFiles {
public:
    explicit LooseFiles(std::filesystem::path root);

    enum class Result { Missing, Found, Refused };
    struct Lookup {
        Result result = Result::Missing;
        PathString relative; // Found: the path as it is spelt on disk, "/"-separated
        QString refusal;     // Refused: why, naming the path
    };

    // relative: bytes as a map gives them, already checked by checkAssetName.
    Lookup find(const QByteArray& relative);

    // The names in folder (relative to the root, empty for the root itself;
    // spelt as on disk) that are regular files, or links that pass the rule.
    struct Listed {
        PathString name;
        Lookup lookup;
    };
    std::vector<Listed> filesIn(const PathString& folder);

    // Why a file found below the root could not be opened as a file (kind
    // as beneath::openFollowingInside gave it), as a phrase naming relative.
    static QString refusalOf(beneath::Kind kind, const PathString& relative, int error = 0);

    // The same letters without regard to case, as a key: Unicode case folding
    // for UTF-8 names, ASCII letters only for other bytes.
    static std::string foldedKey(const std::string& utf8);

private:
    struct Entry {
        PathString name;
        beneath::Kind kind = beneath::Kind::Missing; // without following links
    };
    using Listing = std::map<std::string, Entry>; // folded name -> entry
    const Listing& listing(const PathString& folder);
    Lookup judge(const PathString& relative, const Entry& entry, bool wantFile);

    std::filesystem::path root_;
    beneath::Handle rootHandle_;
    PathString rootPath_; // the root's own path, for absolute links into it
    std::map<PathString, Listing> listings_;
};
