#pragma once
// Paths as the operating system spells them. On Linux a file name is any run of
// bytes, so paths stay in the native string type end to end and only become
// QString for display; a name that is not valid UTF-8 still reaches the file
// system unchanged.

#include <QString>
#include <filesystem>

using PathString = std::filesystem::path::string_type;
using PathChar = PathString::value_type;

#ifdef _WIN32
inline constexpr PathChar kPathSeparator = L'\\';
#define TPATH(s) L##s
#else
inline constexpr PathChar kPathSeparator = '/';
#define TPATH(s) s
#endif

// Display form of a native path (lossy only for bytes that are not text).
QString toDisplay(const PathString& path);

// Native form of a path typed or chosen by the user.
PathString fromDisplay(const QString& text);
