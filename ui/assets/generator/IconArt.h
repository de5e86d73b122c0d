#pragma once
// The program icon, drawn at any square size.

#include <QImage>

QImage iconImage(int size);
