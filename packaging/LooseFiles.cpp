#include "packaging/LooseFiles.h"

#include <QCoreApplication>
#include <QList>

namespace fs = std::filesystem;

namespace {

std::string utf8Of(const PathString& native)
{
    const std::u8string u = fs::path(native).u8string();
    return std::string(u.begin(), u.end());
}

} // namespace

LooseFiles::LooseFiles(fs::path root)
    : root_(std::move(root))
{
    std::error_code ec;
    canonicalRoot_ = fs::canonical(root_, ec);
    if (ec)
        canonicalRoot_.clear();
}

std::string LooseFiles::foldedKey(const std::string& utf8)
{
    const QByteArray bytes = QByteArray::fromStdString(utf8);
    const QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() == bytes)
        return text.toCaseFolded().toUtf8().toStdString();
    return bytes.toLower().toStdString();
}

const LooseFiles::Listing& LooseFiles::listing(const PathString& folder)
{
    if (auto it = listings_.find(folder); it != listings_.end())
        return it->second;
    Listing& list = listings_[folder];
    if (canonicalRoot_.empty())
        return list;
    std::error_code ec;
    const fs::path path = folder.empty() ? root_ : root_ / folder;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code tec;
        Entry e{it->path().filename().native(), it->symlink_status(tec).type()};
        auto [at, added] = list.emplace(foldedKey(utf8Of(e.name)), e);
        // Two names that differ only in case (possible here, not on Windows):
        // the same one every time.
        if (!added && e.name < at->second.name)
            at->second = e;
    }
    return list;
}

LooseFiles::Lookup LooseFiles::judge(const PathString& relative, const Entry& entry, bool wantFile)
{
    Lookup l;
    l.relative = relative;
    fs::file_type type = entry.type;
    const fs::path full = root_ / relative;
    if (type == fs::file_type::symlink) {
        QString why;
        switch (judgeLink(full, canonicalRoot_)) {
        case LinkTarget::Inside:
            break;
        case LinkTarget::Loop:
            why = QCoreApplication::translate("LooseFiles", "is a link loop");
            break;
        case LinkTarget::Dangling:
            why = QCoreApplication::translate("LooseFiles", "is a dangling link");
            break;
        case LinkTarget::Outside:
            why = QCoreApplication::translate("LooseFiles", "leads outside the game folder");
            break;
        case LinkTarget::Special:
            why = QCoreApplication::translate("LooseFiles", "leads to a named pipe, socket or device");
            break;
        }
        if (!why.isEmpty()) {
            l.result = Result::Refused;
            l.refusal = QCoreApplication::translate("LooseFiles", "the link \"%1\" %2").arg(toDisplay(relative), why);
            return l;
        }
        std::error_code ec;
        type = fs::status(full, ec).type();
    }
    if (type == fs::file_type::directory) {
        l.result = wantFile ? Result::Missing : Result::Found;
        return l;
    }
    if (type == fs::file_type::regular) {
        l.result = wantFile ? Result::Found : Result::Missing;
        return l;
    }
    if (type == fs::file_type::fifo || type == fs::file_type::socket || type == fs::file_type::block
        || type == fs::file_type::character) {
        l.result = Result::Refused;
        l.refusal = QCoreApplication::translate("LooseFiles", "\"%1\" is a named pipe, socket or device")
                        .arg(toDisplay(relative));
        return l;
    }
    return l;
}

LooseFiles::Lookup LooseFiles::find(const QByteArray& relative)
{
    PathString folder;
    const QList<QByteArray> parts = relative.split('/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // The map's bytes spelt the way this system spells names.
        const std::string part = utf8Of(fs::path(parts[i].toStdString()).native());
        const Listing& list = listing(folder);
        const auto it = list.find(foldedKey(part));
        if (it == list.end())
            return {};
        const PathString path = folder.empty() ? it->second.name : folder + TPATH("/") + it->second.name;
        const bool last = i + 1 == parts.size();
        Lookup l = judge(path, it->second, last);
        if (last || l.result != Result::Found)
            return l;
        folder = path;
    }
    return {};
}

std::vector<LooseFiles::Listed> LooseFiles::filesIn(const PathString& folder)
{
    std::vector<Listed> files;
    for (const auto& [key, entry] : listing(folder)) {
        const PathString path = folder.empty() ? entry.name : folder + TPATH("/") + entry.name;
        files.push_back({entry.name, judge(path, entry, true)});
    }
    return files;
}
