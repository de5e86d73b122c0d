#include "Sandbox.h"

#include <QRandomGenerator>

#include <QDir>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

Sandbox::Sandbox()
    : dir_(QDir::tempPath() + QStringLiteral("/trelvik sandbox \u00C6r\u00F8-\u00DF\u00E9-XXXXXX"))
{
    if (dir_.isValid())
        root_ = fs::path(fromDisplay(dir_.path()));
}

PathString Sandbox::path(const std::string& relative) const { return (root_ / fs::path(relative)).native(); }

PathString Sandbox::writeFile(const std::string& relative, const QByteArray& content) const
{
    const fs::path p = root_ / fs::path(relative);
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(content.constData(), content.size());
    return p.native();
}

PathString Sandbox::makeDir(const std::string& relative) const
{
    const fs::path p = root_ / fs::path(relative);
    fs::create_directories(p);
    return p.native();
}

QByteArray readWholeFile(const PathString& path)
{
    std::ifstream in(fs::path(path), std::ios::binary);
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
