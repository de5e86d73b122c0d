#pragma once
// The skin of the main window, 424 x 324, drawn in full colour.

#include <QImage>

QImage skinImage();
