#pragma once
// Fonts asked for by family name, with stand-ins for families a system lacks:
// "Comic Sans MS" -> "Comic Neue"; "MS Sans Serif" -> "DejaVu Sans", then
// "Liberation Sans". Family names are compared without regard to case.

#include <QFont>
#include <QString>
#include <QStringList>

// The family to use for `family` when the system has `available`: the family
// itself when present, else its first present stand-in, else `family`
// unchanged (the font matcher then picks what it can).
QString fontFamilyFor(const QString& family, const QStringList& available);

// A font of that family (or its stand-in) at exactly `pixelSize` pixels.
QFont fontByName(const QString& family, int pixelSize, bool bold = false);
