#pragma once
// Quake 2's texture-info lump: records of 76 bytes, each naming the texture
// it draws with in a field of 32 bytes (NUL-padded; the name is what comes
// before the first NUL).

#include <QByteArray>
#include <vector>

inline constexpr int kQ2TexInfoBytes = 76;

struct TexInfoNames {
    std::vector<QByteArray> names; // each once, in their first record's order
    QByteArray problem;            // empty, or why the lump is not such records
};

TexInfoNames q2TextureNames(const QByteArray& lump);
