#pragma once
// Whether the artwork compiled into the program is all there. A build whose
// resources came out empty would open a black window with Qt's plain
// controls; the program refuses to start instead (see app/main.cpp).

#include <QStringList>

namespace skinassets {

// Every resource the windows draw from: the skin, the glyph strips and the
// icons with their "@2x" twins where they have one, and the style sheets.
QStringList requiredArtwork();

// Those of `resources` that cannot be read, in the order given.
QStringList missingArtwork(const QStringList& resources = requiredArtwork());

} // namespace skinassets
