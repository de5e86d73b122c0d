#pragma once
// Whether there is a graphical session to open the window on, settled before
// Qt starts: Qt ends a program it cannot connect to a display with an abort
// and advice to reinstall, which tells a user nothing.

#include <QtGlobal>

#include <QCoreApplication>

// The one line printed when there is no graphical session (untranslated; it
// is said in the user's language, after "trelvik: ").
inline constexpr const char* kNoGraphicalSession
    = QT_TRANSLATE_NOOP("GraphicalSession",
                        "Trelvik needs a graphical session (an X11 or Wayland desktop) and found none to open its "
                        "window on.");
// The line for a Wayland session that Qt cannot use: no XWayland to fall
// back on, and no Wayland plugin for Qt.
inline constexpr const char* kNoUsableWayland
    = QT_TRANSLATE_NOOP("GraphicalSession",
                        "Trelvik needs a graphical session it can use: this Wayland session has no XWayland, and "
                        "Qt's Wayland plugin (Debian package qt6-wayland) is not installed.");

// Picks the window system and says whether one can be tried. On a Wayland
// session with XWayland (DISPLAY set too) the X11 one is chosen: Wayland lets
// no window place itself, and the main window, the prompt window and the
// dialogs all open at set places. An explicit QT_QPA_PLATFORM is kept.
// Prints kNoGraphicalSession and returns false when there is nothing to try.
bool chooseGraphicalSession();

// Prints text (one of the lines above) before the application object
// exists, after "trelvik: ", in the user's language.
void tellBeforeStart(const char* text);

// Held while the application object is made: a window system that cannot be
// reached then ends the program with one of the lines above and exit status 1
// instead of an abort. Qt's own messages from that time are passed on once
// start-up has worked, and dropped when it has not.
class GraphicalSessionGuard {
public:
    GraphicalSessionGuard();
    ~GraphicalSessionGuard();
    // Start-up worked: pass on what was held back and stop guarding.
    void release();

    GraphicalSessionGuard(const GraphicalSessionGuard&) = delete;
    GraphicalSessionGuard& operator=(const GraphicalSessionGuard&) = delete;

private:
    QtMessageHandler previous_ = nullptr;
    bool active_ = false;
};
