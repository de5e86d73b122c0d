#pragma once
// The shape of the main window in its client coordinates: a body with two
// ears on top and a notch between them; bounding box 3,2 to 422,322.

#include <QRegion>

QRegion mainWindowRegion();
