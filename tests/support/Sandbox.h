#pragma once
// A fresh folder per test, removed afterwards with everything in it. Its path
// holds non-ASCII letters and a space so that any test touching files also
// checks that paths survive encoding.
//
// The removal works on file descriptors and raw names, never on paths as
// text, so no name stops it: names that are not UTF-8, trees deeper than the
// longest path the system takes, folders made read-only. A file system a test
// mounted inside and left mounted is unmounted first.

#include "platform/NativePath.h"

#include <QByteArray>
#include <filesystem>
#include <map>
#include <string>

class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    bool isValid() const { return !root_.empty(); }

    // The sandbox root, without trailing separator.
    const std::filesystem::path& root() const { return root_; }
    PathString rootString() const { return root_.native(); }

    // root/relative, as a native path string.
    PathString path(const std::string& relative) const;

    // Creates root/relative with the given content (parent folders too) and
    // returns its path.
    PathString writeFile(const std::string& relative, const QByteArray& content = {}) const;

    // Creates the folder root/relative (and its parents) and returns its path.
    PathString makeDir(const std::string& relative) const;

    // Creates the named pipe root/relative and returns its path; empty where
    // folders hold none (Windows).
    PathString makeFifo(const std::string& relative) const;

private:
    std::filesystem::path root_;
};

// Removes path and everything below it as Sandbox does (a folder, a file or
// a link; a link is removed, never followed). Returns false when something
// is left.
bool removeTree(const PathString& path);

// The whole content of a file, or an empty array when it cannot be read.
QByteArray readWholeFile(const PathString& path);

// Every regular file below root, by its path relative to root ("a/b.bsp"),
// with its content; empty when root is not there.
using FileTree = std::map<std::string, QByteArray>;
FileTree treeOf(const std::filesystem::path& root);

// size bytes of noise, the same for the same seed: content that does not
// compress, for files a test packs and compares.
QByteArray noise(int size, quint32 seed);
inline QByteArray noise(int size) { return noise(size, quint32(size)); }
