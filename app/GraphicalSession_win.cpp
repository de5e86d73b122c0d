#include "GraphicalSession.h"

// Windows always has its desktop, and Qt's windows plugin is the one to use:
// a DISPLAY handed down from Wine's X11 says nothing about it.
bool chooseGraphicalSession() { return true; }
