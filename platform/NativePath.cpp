/*
 * Converts native paths to display text and back, and to archive bytes and back. On Windows each
 * conversion passes through QString, and bytes are UTF-8. On POSIX the bytes pass through
 * unchanged, and display text uses Qt's file name encoding.
 */
#include "platform/NativePath.h"
#include "platform/NativeBytes.h"

#include <QDir>
#include <QFile>

QString toDisplay(const PathString& path)
{
#ifdef _WIN32
    return QString::fromStdWString(path);
#else
    return QFile::decodeName(QByteArray::fromRawData(path.data(), qsizetype(path.size())));
#endif
}

PathString fromDisplay(const QString& text)
{
#ifdef _WIN32
    // Qt spells Windows paths with "/" as often as with "\".
    return QDir::toNativeSeparators(text).toStdWString();
#else
    return QFile::encodeName(text).toStdString();
#endif
}

std::string nativeBytes(const PathString& path)
{
#ifdef _WIN32
    return QString::fromStdWString(path).toStdString();
#else
    return path;
#endif
}

PathString fromNativeBytes(const std::string& bytes)
{
#ifdef _WIN32
    return QString::fromStdString(bytes).toStdWString();
#else
    return bytes;
#endif
}
