#pragma once
// Text from inside a map (its title, an entity's value) as a person should
// read it. Map authors write UTF-8 or Quake's own character set, whose upper
// half repeats the lower one as the coloured letters of the game's font and
// whose low codes are the font's brackets, gold digits and bar pieces. Bytes
// that are valid UTF-8 are read as UTF-8; anything else, byte by byte,
// through Quake's set, the coloured letters shown as the plain ones. The
// bytes are untrusted: every byte value gives some letter, none is dropped.

#include <QByteArray>
#include <QString>

QString decodeMapText(const QByteArray& bytes);
