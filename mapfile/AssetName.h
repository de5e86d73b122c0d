#pragma once
// A file name read from a map, made into a path below the game folder. The
// name is untrusted: whatever could lead out of the game folder is refused.

#include <QByteArray>

struct AssetName {
    QByteArray path;    // "/"-separated, relative, without "." or empty parts
    QByteArray refusal; // empty when accepted; else why not, in a few words
};

inline constexpr int kMaxAssetNameBytes = 255;

// "\" counts as "/" (the games on Windows read both). Refused: an empty name,
// one over kMaxAssetNameBytes bytes, one holding NUL or another control
// character, an absolute path, a drive letter ("c:"), a ".." part.
AssetName checkAssetName(const QByteArray& name);
