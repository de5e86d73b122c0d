#pragma once
// Centres a window on its screen; dialogs call it once shown, when their size
// is settled.

class QWidget;

void centreOnScreen(QWidget* window);
