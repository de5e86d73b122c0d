#pragma once
// The signals that ask a program to end (SIGTERM, SIGINT, SIGHUP on POSIX),
// turned into a Qt signal on the thread's event loop, so a running batch can
// stop its archivers and clean up before the program exits.

#include <QObject>

class QSocketNotifier;

class StopSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; one instance per program. With brokenPipe,
    // SIGPIPE (the reader of our output has gone) stops too, instead of
    // ending the program before it has cleaned up.
    explicit StopSignals(QObject* parent = nullptr, bool brokenPipe = false);
    ~StopSignals() override;

signals:
    void stopRequested(int signalNumber);

private:
    QSocketNotifier* notifier_ = nullptr;
    bool brokenPipe_ = false;
};
