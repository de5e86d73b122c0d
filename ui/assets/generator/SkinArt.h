#pragma once
// The skin of the main window, 424 x 324 logical pixels, drawn in full colour
// at `scale` times the pixels.

#include <QImage>

QImage skinImage(int scale = 1);
