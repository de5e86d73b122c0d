/*
 * Reads settings files. load checks what lies at the path and how large its content is, then hands
 * the bytes to parse. parse splits the text into ordered sections of key/value pairs, keeping
 * duplicates. value searches them, and the first match wins. A missing file yields no problem
 * text; every other refusal names its cause.
 */
#include "core/IniFile.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

QString stripQuotes(QString value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        // Only a matching pair is removed: "\"abc\"" gives abc, while "'abc\"" or a lone quote is
        // left as it is.
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// Cuts to the first kMaxValueLength characters without splitting a surrogate pair.
QString cutValue(QString value)
{
    if (value.size() <= IniFile::kMaxValueLength)
        return value;
    qsizetype n = IniFile::kMaxValueLength;
    // If character 1023 is a high surrogate, cutting to 1022 keeps its pair whole instead of
    // leaving half of it.
    if (value.at(n - 1).isHighSurrogate())
        --n;
    value.truncate(n);
    return value;
}

} // namespace

std::optional<IniFile> IniFile::load(const PathString& path, QString* problem)
{
    const std::filesystem::path file(path);
    std::error_code ec;
    auto unusable = [&](const QString& why) -> std::optional<IniFile> {
        if (problem)
            *problem = QCoreApplication::translate("IniFile", "The settings file \"%1\" is not used: %2.")
                           .arg(toDisplay(path), why);
        return std::nullopt;
    };
    // Only a regular file counts: a folder of that name is no file, and a FIFO
    // or device could block or never end. Nothing there is no problem;
    // something else there is named.
    const std::filesystem::file_status st = std::filesystem::status(file, ec);
    if (!std::filesystem::is_regular_file(st)) {
        // status follows a link and symlink_status does not, so a broken link shows as a link
        // whose target does not exist.
        const std::filesystem::file_status own = std::filesystem::symlink_status(file, ec);
        if (!std::filesystem::exists(own))
            return std::nullopt;
        if (std::filesystem::is_symlink(own) && !std::filesystem::exists(st))
            return unusable(QCoreApplication::translate("IniFile", "it is a link that leads nowhere"));
        if (std::filesystem::is_directory(st))
            return unusable(QCoreApplication::translate("IniFile", "it is a folder, not a file"));
        return unusable(QCoreApplication::translate("IniFile", "it is a named pipe, socket or device, not a file"));
    }
    // Binary mode leaves line endings untouched for parse to split.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return unusable(QCoreApplication::translate("IniFile", "it cannot be opened (%1)")
                            .arg(QString::fromLocal8Bit(std::strerror(errno))));
    // One byte more than allowed is read, to tell a file of the largest size
    // from a larger one without reading all of it.
    QByteArray bytes(kMaxFileSize + 1, Qt::Uninitialized);
    // Cleared so a stale errno is not reported; EIO stands in when the failed read set none.
    errno = 0;
    in.read(bytes.data(), bytes.size());
    if (in.bad())
        return unusable(QCoreApplication::translate("IniFile", "it cannot be read (%1)")
                            .arg(QString::fromLocal8Bit(std::strerror(errno ? errno : EIO))));
    bytes.truncate(qsizetype(in.gcount()));
    // A file of exactly 4194304 bytes reads in full and is accepted; one byte more fills the extra
    // slot and is refused.
    if (bytes.size() > kMaxFileSize)
        return unusable(
            QCoreApplication::translate("IniFile", "it is larger than %1 MB").arg(kMaxFileSize / (1024 * 1024)));
    if (const qsizetype at = bytes.indexOf('\0'); at >= 0)
        return unusable(QCoreApplication::translate("IniFile", "it holds a NUL byte (at byte %1)").arg(at));
    return parse(bytes);
}

IniFile IniFile::parse(const QByteArray& text)
{
    IniFile ini;
    QString all = QString::fromUtf8(text);
    if (all.startsWith(QChar(0xFEFF)))
        all.remove(0, 1);
    Section* current = nullptr;
    // CRLF is tried first so that it counts as one line break, not two.
    const auto lines = QStringView(all).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (QStringView line : lines) {
        line = line.trimmed();
        // Only whole lines starting with ';' are comments; a ';' after a value stays part of the
        // value.
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            // The last ']' ends the name, so "[a]b]" names section "a]b". Text after it is
            // ignored, and spaces inside the brackets are kept.
            const auto close = line.lastIndexOf(u']');
            if (close < 0)
                continue;
            ini.sections_.push_back({line.mid(1, close - 1).toString(), {}});
            // current always points at the newest section and is reset after each push, so a
            // reallocation of sections_ never leaves it dangling.
            current = &ini.sections_.back();
            continue;
        }
        // Keys before the first section header are dropped.
        if (!current)
            continue;
        const auto eq = line.indexOf(u'=');
        // A line without '=' becomes a key with an empty value.
        if (eq < 0)
            current->keys.push_back({line.toString(), QString()});
        else
            current->keys.push_back(
                {line.left(eq).trimmed().toString(), cutValue(stripQuotes(line.mid(eq + 1).trimmed().toString()))});
    }
    return ini;
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const
{
    // Only the first section with a matching name is searched. With "[A] x=1" followed by "[a]
    // y=2", value("a", "y") returns fallback.
    for (const Section& s : sections_) {
        if (s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        for (const Key& k : s.keys)
            if (k.name.compare(key, Qt::CaseInsensitive) == 0)
                return k.value;
        return fallback;
    }
    return fallback;
}
