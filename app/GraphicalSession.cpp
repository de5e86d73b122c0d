/*
 * Holds Qt's log messages back while the application object is made, and turns a fatal one into a
 * one-line notice and exit status 1. The constructor puts guardHandler in place of the previous
 * handler. release puts that handler back and replays what was held, and it acts only once, so the
 * destructor's later call does nothing.
 */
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

} // namespace

void tellBeforeStart(const char* text)
{
    std::fprintf(stderr, "trelvik: %s\n", translatedBeforeStart("GraphicalSession", text).toLocal8Bit().constData());
    std::fflush(stderr);
}

namespace {

void guardHandler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtFatalMsg) {
        // The platform variable settled before start-up tells which plugin failed: a value
        // beginning "wayland" gets the Wayland line.
        const bool wayland = qgetenv("QT_QPA_PLATFORM").startsWith("wayland");
        tellBeforeStart(wayland ? kNoUsableWayland : kNoGraphicalSession);
        // _Exit ends the program at once, running no atexit handlers or static destructors while
        // Qt is half made.
        std::_Exit(1);
    }
    held().push_back({type, text});
}

} // namespace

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
    // Swapping leaves the shared store empty for any later guard.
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
        // Only critical messages reach this case, because a fatal one ends the program in
        // guardHandler and is never held.
        default:
            qCritical("%s", qUtf8Printable(m.text));
            break;
        }
    }
}
