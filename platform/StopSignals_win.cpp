#include "platform/StopSignals.h"

#include <QMetaObject>
#include <atomic>
#include <csignal>
#include <windows.h>

namespace {

std::atomic<StopSignals*> gReceiver{nullptr};

// Console control events arrive on a thread of their own; the stop is
// handed to the receiver's thread. A close, log-off or shut-down ends the
// program when the handler returns, so those wait a little for the clean-up.
BOOL WINAPI onControl(DWORD event)
{
    StopSignals* receiver = gReceiver.load();
    if (!receiver)
        return FALSE;
    const int number = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? SIGINT : SIGTERM;
    QMetaObject::invokeMethod(receiver, [receiver, number] { emit receiver->stopRequested(number); },
                              Qt::QueuedConnection);
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        ::Sleep(4000);
    return TRUE;
}

} // namespace

StopSignals::StopSignals(QObject* parent, bool brokenPipe)
    : QObject(parent)
    , brokenPipe_(brokenPipe)
{
    // A reader that has gone shows as a failed write on Windows: there is
    // no signal to catch.
    gReceiver.store(this);
    ::SetConsoleCtrlHandler(onControl, TRUE);
}

StopSignals::~StopSignals()
{
    ::SetConsoleCtrlHandler(onControl, FALSE);
    gReceiver.store(nullptr);
}
