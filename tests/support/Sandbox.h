#pragma once
// A fresh folder per test, removed afterwards. Its path holds non-ASCII
// letters and a space so that any test touching files also checks that paths
// survive encoding.

#include "platform/NativePath.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <filesystem>
#include <string>

class Sandbox {
public:
    Sandbox();

    bool isValid() const { return dir_.isValid(); }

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

private:
    QTemporaryDir dir_;
    std::filesystem::path root_;
};

// The whole content of a file, or an empty array when it cannot be read.
QByteArray readWholeFile(const PathString& path);

// size bytes of noise, the same for the same seed: content that does not
// compress, for files a test packs and compares.
QByteArray noise(int size, quint32 seed);
inline QByteArray noise(int size) { return noise(size, quint32(size)); }
