#include "GraphicalSession.h"

#include "core/Translations.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    QString text;
};

std::vector<HeldMessage>& held()
{
    static std::vector<HeldMessage> messages;
    return messages;
}

// Said before (or instead of) the application object: in the user's
// language all the same.
void tell(const char* text)
{
    std::fprintf(stderr, "trelvik: %s\n", translatedBeforeStart("GraphicalSession", text).toLocal8Bit().constData());
    std::fflush(stderr);
}

void guardHandler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtFatalMsg) {
        const bool wayland = qgetenv("QT_QPA_PLATFORM").startsWith("wayland");
        tell(wayland ? kNoUsableWayland : kNoGraphicalSession);
        std::_Exit(1);
    }
    held().push_back({type, text});
}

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
    tell(kNoGraphicalSession);
    return false;
}

GraphicalSessionGuard::GraphicalSessionGuard()
    : previous_(qInstallMessageHandler(guardHandler)),
      active_(true)
{
}

GraphicalSessionGuard::~GraphicalSessionGuard() { release(); }

void GraphicalSessionGuard::release()
{
    if (!active_)
        return;
    active_ = false;
    qInstallMessageHandler(previous_);
    std::vector<HeldMessage> messages;
    messages.swap(held());
    for (const HeldMessage& m : messages) {
        // Through the ordinary route, so formatting and filters apply.
        switch (m.type) {
        case QtDebugMsg:
            qDebug("%s", qUtf8Printable(m.text));
            break;
        case QtInfoMsg:
            qInfo("%s", qUtf8Printable(m.text));
            break;
        case QtWarningMsg:
            qWarning("%s", qUtf8Printable(m.text));
            break;
        default:
            qCritical("%s", qUtf8Printable(m.text));
            break;
        }
    }
}
