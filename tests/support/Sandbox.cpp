// The sandbox's files, the same on every system.
#include "Sandbox.h"
#include "platform/NativeBytes.h"

#include <QRandomGenerator>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

// Removes the folder only when the constructor made one; an empty root means this sandbox has
// nothing on disk.
Sandbox::~Sandbox()
{
    if (!root_.empty())
        removeTree(root_.native());
}

namespace {
// relative is written with "/" and, like every name the tests spell, in UTF-8.
fs::path below(const fs::path& root, const std::string& relative)
{
    // Converts the UTF-8 text to the native encoding, then make_preferred turns each "/" into the
    // system's separator, so "a/b.bsp" becomes a\b.bsp on Windows.
    return (root / fs::path(fromNativeBytes(relative))).make_preferred();
}
} // namespace

PathString Sandbox::path(const std::string& relative) const { return below(root_, relative).native(); }

PathString Sandbox::writeFile(const std::string& relative, const QByteArray& content) const
{
    const fs::path p = below(root_, relative);
    // create_directories does nothing for folders already there and throws when one cannot be
    // made.
    fs::create_directories(p.parent_path());
    // trunc makes a second write to the same name replace the content rather than keep a longer
    // old tail.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(content.constData(), content.size());
    return p.native();
}

PathString Sandbox::makeDir(const std::string& relative) const
{
    const fs::path p = below(root_, relative);
    fs::create_directories(p);
    return p.native();
}

QByteArray readWholeFile(const PathString& path)
{
    std::ifstream in(fs::path(path), std::ios::binary);
    // An unreadable file and an empty one both give an empty array.
    if (!in)
        return {};
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QByteArray noise(int size, quint32 seed)
{
    QByteArray b(size, '\0');
    QRandomGenerator gen(seed);
    for (auto& c : b)
        c = char(gen.bounded(256));
    return b;
}

FileTree treeOf(const std::filesystem::path& root)
{
    FileTree t;
    if (!std::filesystem::exists(root))
        return t;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file())
            t[nativeBytes(std::filesystem::relative(e.path(), root).generic_string<PathChar>())]
                = readWholeFile(e.path().native());
    return t;
}
