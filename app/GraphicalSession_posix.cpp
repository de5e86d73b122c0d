#include "GraphicalSession.h"

namespace {

bool set(const char* name) { return !qEnvironmentVariableIsEmpty(name); }

} // namespace

bool chooseGraphicalSession()
{
    if (set("QT_QPA_PLATFORM")) {
        // Chosen by the user (or a test: offscreen needs no display at all).
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        const bool needsDisplay = platform.startsWith("xcb") || platform.startsWith("wayland");
        if (!needsDisplay || set("DISPLAY") || set("WAYLAND_DISPLAY"))
            return true;
    } else if (set("DISPLAY")) {
        // X11, or XWayland on a Wayland session.
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    } else if (set("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "wayland");
        return true;
    }
    tellBeforeStart(kNoGraphicalSession);
    return false;
}
