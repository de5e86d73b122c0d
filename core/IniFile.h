#pragma once
// A reader for Windows-style INI files with the rules settings files have always
// been read by: section and key names compared without regard to case, the first
// matching section and key win, values trimmed and stripped of one pair of
// enclosing quotes, and cut to 1023 characters.

#include "platform/NativePath.h"

#include <QString>
#include <optional>
#include <vector>

class IniFile {
public:
    static constexpr int kMaxValueLength = 1023;

    // Files larger than this are no settings files and are not read.
    static constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

    // Parses the file at path. Empty when there is no regular file there, or
    // when there is one that cannot be used: it cannot be read, it is larger
    // than kMaxFileSize, or it holds binary data (a NUL byte). In those cases
    // problem (when given) receives one sentence naming the file and saying
    // why; no file at all is no problem.
    static std::optional<IniFile> load(const PathString& path, QString* problem = nullptr);

    // Parses INI text (UTF-8, an optional byte-order mark).
    static IniFile parse(const QByteArray& text);

    // The value of key in section, or fallback when either is missing.
    QString value(const QString& section, const QString& key, const QString& fallback = {}) const;

private:
    struct Key {
        QString name;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Key> keys;
    };
    std::vector<Section> sections_;
};
