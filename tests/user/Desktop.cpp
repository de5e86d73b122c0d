/*
 * Builds and tears down a private X desktop for one user-level test, then drives trelvik on it and
 * observes it from outside. start() must run first: it makes the temporary folders, finds a free
 * display number for Xvfb and waits for openbox to manage the root window; only then do
 * startTrelvik(), startProgram() and run() have a display to use. Every child process gets
 * displayEnvironment(), so all of them share this desktop's display and home. Windows are found
 * with xdotool and measured with xwininfo, the screen is read with ImageMagick's import and
 * convert, and input goes through xdotool. The destructor stops the three long-lived processes it
 * owns.
 */
#include "Desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <iterator>
#include <unistd.h>

namespace {

// Time for a program to come up on a loaded machine.
constexpr int kStartTimeoutMs = 30000;

// Asks the process to end, and kills it if it has not ended within 5 s; a null or already stopped
// process is left alone.
void stop(std::unique_ptr<QProcess>& p)
{
    if (!p || p->state() == QProcess::NotRunning)
        return;
    p->terminate();
    if (!p->waitForFinished(5000)) {
        p->kill();
        p->waitForFinished(5000);
    }
}

} // namespace

// The condition is checked before the deadline, so one that holds at once returns true even with a
// zero timeout; between checks the thread sleeps 100 ms.
bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (condition())
            return true;
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(100);
    }
}

// QTemporaryDir replaces the XXXXXX with random characters and removes each folder with its
// contents when the Desktop is destroyed.
Desktop::Desktop(const QString& name)
    : name_(name),
      files_(QDir::tempPath() + QStringLiteral("/trelvik-user-XXXXXX")),
      home_(QDir::tempPath() + QStringLiteral("/trelvik-home-XXXXXX"))
{
}

// Clients are stopped before the X server, so each one ends while its display still exists.
Desktop::~Desktop()
{
    stop(trelvik_);
    stop(windowManager_);
    stop(xvfb_);
}

// Starts from an empty environment, not the caller's, so nothing from the test runner reaches the
// child. With a home of /tmp/trelvik-home-abc, for example, XDG_CONFIG_HOME becomes
// /tmp/trelvik-home-abc/.config.
QProcessEnvironment Desktop::displayEnvironment() const
{
    QProcessEnvironment env;
    const QString home = home_.path();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    // No real archiver on the path: trelvik uses the stand-in it ships with.
    // The home's bin comes first, for stand-ins a test puts there (a file
    // manager behind xdg-open).
    env.insert(QStringLiteral("PATH"), home + QStringLiteral("/bin:/usr/bin:/bin"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    return env;
}

bool Desktop::start()
{
    // isValid() is false when a temporary folder could not be created.
    if (!files_.isValid() || !home_.isValid()) {
        error_ = QStringLiteral("cannot make the test folders");
        return false;
    }
    for (const char* sub : {"/.config", "/.cache", "/.local/share", "/run"})
        QDir().mkpath(home_.path() + QLatin1String(sub));
    // The runtime folder is owner-only (0700), which the XDG base directory rules ask of
    // XDG_RUNTIME_DIR.
    QFile::setPermissions(home_.path() + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // A display number of its own: tests run side by side, so a number is
    // taken only when its server has come up (a lost race tries the next).
    const int base = 300 + int(getpid() % 400);
    // The search covers 60 numbers from a base that depends on the process id; pid 12345 gives
    // 12345 % 400 = 345, so it tries :645 to :704. A number whose socket or lock file exists is
    // skipped without starting a server.
    for (int n = base; n < base + 60 && display_.isEmpty(); ++n) {
        if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
            || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            continue;
        auto server = std::make_unique<QProcess>();
        // Xvfb's errors reach the test log, while its standard output is discarded.
        server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server->setStandardOutputFile(QProcess::nullDevice());
        // -nolisten tcp keeps the server on its local socket only, and -noreset keeps it up when
        // its last client disconnects.
        server->start(QStringLiteral("Xvfb"),
                      {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                       QStringLiteral("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp"), QStringLiteral("-noreset")});
        // A server that cannot even be launched will not launch on another number either, so the
        // search ends here.
        if (!server->waitForStarted(kStartTimeoutMs)) {
            error_ = QStringLiteral("Xvfb does not start (is the xvfb package installed?)");
            return false;
        }
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        // The wait ends early when the server exits, as it does when another test took the same
        // number first.
        const bool up = waitFor([&] { return server->state() != QProcess::Running || QFileInfo::exists(socket); },
                                kStartTimeoutMs);
        // The number is kept only if the socket appeared and the server is still running;
        // otherwise the loop tries the next number.
        if (up && server->state() == QProcess::Running) {
            display_ = QStringLiteral(":%1").arg(n);
            xvfb_ = std::move(server);
        }
    }
    if (display_.isEmpty()) {
        error_ = QStringLiteral("no free display number for Xvfb");
        return false;
    }

    windowManager_ = std::make_unique<QProcess>();
    windowManager_->setProcessEnvironment(displayEnvironment());
    windowManager_->setStandardOutputFile(QProcess::nullDevice());
    windowManager_->setStandardErrorFile(QProcess::nullDevice());
    // --sm-disable keeps openbox from trying to reach a session manager.
    windowManager_->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!windowManager_->waitForStarted(kStartTimeoutMs)) {
        error_ = QStringLiteral("openbox does not start (is the openbox package installed?)");
        return false;
    }
    // The manager is ready once it has announced itself on the root window.
    const bool managed = waitFor(
        [&] {
            // openbox sets _NET_SUPPORTING_WM_CHECK on the root window once it manages the
            // display; before that, xprop's output lacks "window id".
            return run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains(QLatin1String("window id"));
        },
        kStartTimeoutMs);
    if (!managed) {
        error_ = QStringLiteral("openbox did not take over the display");
        return false;
    }
    return true;
}

bool Desktop::startTrelvik(int scale)
{
    // With scale 2, for example, QT_SCALE_FACTOR=2 is set and the wait below looks for an 848x648
    // window. A scale of 1 or less leaves the variable unset.
    trelvik_ = std::make_unique<QProcess>();
    QProcessEnvironment env = displayEnvironment();
    if (scale > 1)
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    trelvik_->setProcessEnvironment(env);
    // Relative paths trelvik meets resolve inside the test's files folder.
    trelvik_->setWorkingDirectory(root());
    trelvik_->setProcessChannelMode(QProcess::ForwardedChannels);
    trelvik_->start(QStringLiteral(TRELVIK_PROGRAM), {});
    if (!trelvik_->waitForStarted(kStartTimeoutMs)) {
        error_ = QStringLiteral("trelvik does not start: %1").arg(trelvik_->errorString());
        return false;
    }
    // The main window is identified by its title and its size; on failure the message carries a
    // screenshot's path.
    if (!waitForWindow(QStringLiteral("Trelvik"), QSize(424, 324) * scale, kStartTimeoutMs)) {
        error_ = failure(QStringLiteral("the main window did not appear"));
        return false;
    }
    return true;
}

std::unique_ptr<QProcess> Desktop::startProgram(const QString& program, const QStringList& args)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(displayEnvironment());
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->start(program, args);
    // The process is returned whether or not it started within the timeout, so the caller can
    // check its state.
    p->waitForStarted(kStartTimeoutMs);
    return p;
}

// A process that is still starting counts as running.
bool Desktop::trelvikRunning() const { return trelvik_ && trelvik_->state() != QProcess::NotRunning; }

// Gives 0 before trelvik has been started.
qint64 Desktop::trelvikPid() const { return trelvik_ ? trelvik_->processId() : 0; }

qint64 Desktop::waitForTrelvikExit(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // -1 when trelvik was never started or did not finish within timeoutMs.
    if (!trelvik_ || !trelvik_->waitForFinished(timeoutMs))
        return -1;
    return timer.elapsed();
}

std::vector<int> Desktop::processesStartedByTrelvik() const
{
    // The trailing NUL makes the match end with the path, so a home of /tmp/x does not match a
    // process whose HOME is /tmp/x2.
    const QByteArray mark = "HOME=" + QFile::encodeName(home_.path()) + '\0';
    const qint64 own[]
        = {trelvikPid(), xvfb_ ? xvfb_->processId() : 0, windowManager_ ? windowManager_->processId() : 0};
    std::vector<int> found;
    // Non-numeric entries such as self are skipped by the toInt check, and so are the desktop's
    // own three processes.
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number || std::find(std::begin(own), std::end(own), qint64(pid)) != std::end(own))
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // Processes that have ended or whose files cannot be read are passed over.
        if (!environ.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The command name in stat is in parentheses and may itself contain ')', so the last one
        // is used; the state letter follows one space later.
        const int close = line.lastIndexOf(')');
        const bool zombie = close > 0 && close + 2 < line.size() && line[close + 2] == 'Z';
        // A NUL is put in front of the environment, so the mark matches only at the start of a
        // variable: "A=1\0HOME=/tmp/x\0" becomes "\0A=1\0HOME=/tmp/x\0". Zombies are left out.
        if (!zombie && (QByteArray(1, '\0') + environ.readAll()).contains(QByteArray(1, '\0') + mark))
            found.push_back(pid);
    }
    return found;
}

QString Desktop::run(const QString& program, const QStringList& args, int timeoutMs)
{
    QProcess p;
    p.setProcessEnvironment(displayEnvironment());
    // A null standard input keeps the program from waiting for input.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, args);
    // On timeout the program is killed, and whatever output it produced before that is still
    // returned; its standard error is not returned.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

double Desktop::brightestIn(const QRect& rect)
{
    // A rect at (10, 20) of size 100x50 gives the ImageMagick geometry "100x50+10+20".
    const QString crop = QStringLiteral("%1x%2+%3+%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
    const QString out = run(QStringLiteral("import"),
                            {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"), crop,
                             QStringLiteral("-format"), QStringLiteral("%[fx:maxima]"), QStringLiteral("info:")});
    bool ok = false;
    // Output that is not a number, as when import fails, gives 0.0.
    const double value = out.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

int Desktop::textLinesIn(const QRect& rect)
{
    // Bright pixels only, each row squeezed to one pixel: a row is lit when
    // any of its pixels was.
    const QString crop = QStringLiteral("%1x%2+%3+%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
    // import takes no image operators: convert applies them.
    const QString out = run(QStringLiteral("/bin/sh"),
                            {QStringLiteral("-c"),
                             QStringLiteral("import -window root -crop %1 png:- | convert png:- +repage -colorspace gray "
                                            "-threshold 50% -scale 1x%2! -depth 8 txt:-")
                                 .arg(crop)
                                 .arg(rect.height())});
    // txt:- prints a header line starting with '#', then one line per pixel. After scaling there
    // is one pixel per row, and its value is non-zero when the row held any bright pixel.
    int lines = 0;
    bool lit = false;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        // "0,12: (0)  #000000  gray(0)"
        const qsizetype open = line.indexOf(QLatin1Char('('));
        const qsizetype close = line.indexOf(QLatin1Char(')'), open);
        if (open < 0 || close < 0)
            continue;
        // Only the first number inside the parentheses is read, which is the gray value.
        const bool rowLit = line.mid(open + 1, close - open - 1).split(QLatin1Char(',')).first().toDouble() > 0;
        // Only a change from unlit to lit counts. Row values 0,0,128,255,0,0,64,0 give two lines:
        // one starting at row 2 and one at row 6.
        lines += rowLit && !lit ? 1 : 0;
        lit = rowLit;
    }
    return lines;
}

QString Desktop::screenshot(const QString& tag)
{
    const QString folder = QStringLiteral(TRELVIK_USER_SHOTS_DIR);
    QDir().mkpath(folder);
    // shots_ is incremented first, so shots are numbered from 1. A test named drag making its
    // third shot with tag failure writes drag-3-failure.png.
    const QString file = QStringLiteral("%1/%2-%3-%4.png").arg(folder, name_).arg(++shots_).arg(tag);
    run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
    return file;
}

QString Desktop::failure(const QString& what)
{
    // The result reads "what (screenshot: path)".
    return QStringLiteral("%1 (screenshot: %2)").arg(what, screenshot(QStringLiteral("failure")));
}

std::vector<Desktop::Window> Desktop::windows()
{
    std::vector<Window> found;
    // Only windows that xdotool finds visible and whose class matches trelvik are listed.
    const QStringList ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--class"), QStringLiteral("trelvik")})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The expression is static, so it is compiled once. It matches xwininfo's "Key: value" lines.
    static const QRegularExpression field(QStringLiteral(R"(^\s*([A-Za-z -]+):\s*(.*)$)"),
                                          QRegularExpression::MultilineOption);
    for (const QString& id : ids) {
        // xwininfo reads the client's true place; xdotool's is off by the
        // frame for decorated windows.
        const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id.trimmed()});
        Window w;
        w.id = id.trimmed();
        int x = 0, y = 0, width = 0, height = 0;
        bool viewable = false;
        for (auto m = field.globalMatch(info); m.hasNext();) {
            const auto match = m.next();
            const QString key = match.captured(1).trimmed();
            const QString value = match.captured(2).trimmed();
            if (key == QLatin1String("Absolute upper-left X"))
                x = value.toInt();
            else if (key == QLatin1String("Absolute upper-left Y"))
                y = value.toInt();
            else if (key == QLatin1String("Width"))
                width = value.toInt();
            else if (key == QLatin1String("Height"))
                height = value.toInt();
            else if (key == QLatin1String("Map State"))
                viewable = value == QLatin1String("IsViewable");
        }
        // Windows that are not viewable are left out.
        if (!viewable)
            continue;
        // The title is taken from xwininfo's first line; a window without a name gets an empty
        // one.
        static const QRegularExpression title(QStringLiteral(R"re(xwininfo: Window id: \S+ "(.*)"\s*$)re"),
                                              QRegularExpression::MultilineOption);
        w.name = title.match(info).captured(1);
        w.geometry = QRect(x, y, width, height);
        found.push_back(w);
    }
    return found;
}

std::optional<Desktop::Window> Desktop::window(const QString& title, const QSize& size)
{
    // A default QSize is empty, so it matches any size. The first matching window wins.
    for (const Window& w : windows())
        if (w.name == title && (size.isEmpty() || w.geometry.size() == size))
            return w;
    return std::nullopt;
}

std::optional<Desktop::Window> Desktop::messageBox()
{
    for (const Window& w : windows())
        if (w.name == QLatin1String("Trelvik") && w.geometry.size() != QSize(424, 324))
            return w;
    return std::nullopt;
}

std::optional<Desktop::Window> Desktop::waitForWindow(const QString& title, const QSize& size, int timeoutMs)
{
    std::optional<Window> w;
    // w is reassigned on every poll, so a timeout leaves it empty.
    waitFor([&] { return (w = window(title, size)).has_value(); }, timeoutMs);
    return w;
}

bool Desktop::waitUntilGone(const QString& title, const QSize& size, int timeoutMs)
{
    // Holds once no window matches the title and size.
    return waitFor([&] { return !window(title, size); }, timeoutMs);
}

bool Desktop::isViewable(const QString& id)
{
    return run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}).contains(QLatin1String("IsViewable"));
}

QPoint Desktop::pointer()
{
    // --shell prints X= and Y= lines; a missing value reads as 0.
    const QString shell = xdotool({QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
    static const QRegularExpression x(QStringLiteral(R"(^X=(\d+))"), QRegularExpression::MultilineOption);
    static const QRegularExpression y(QStringLiteral(R"(^Y=(\d+))"), QRegularExpression::MultilineOption);
    return QPoint(x.match(shell).captured(1).toInt(), y.match(shell).captured(1).toInt());
}

void Desktop::moveTo(const QPoint& at)
{
    // "--sync" waits for the pointer to move, so it must not be asked to
    // move where it already is.
    if (pointer() == at)
        return;
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()), QString::number(at.y())});
}

void Desktop::click(const QPoint& at)
{
    moveTo(at);
    // Button 1 is the left button.
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

void Desktop::tap(const QPoint& at)
{
    moveTo(at);
    // One xdotool call: the release follows the press at once, as a
    // touchpad's tap does.
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mouseup"), QStringLiteral("1")});
}

void Desktop::drag(const QPoint& from, const QPoint& to)
{
    moveTo(from);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    // A hand's pace: the program sees a press, then a stream of moves.
    constexpr int kSteps = 20;
    // Each step is 25 ms apart. From (100,100) to (300,200), step 1 lands at (110,105) and step 20
    // lands at the target.
    for (int i = 1; i <= kSteps; ++i) {
        moveTo(from + (to - from) * i / kSteps);
        QThread::msleep(25);
    }
    QThread::msleep(150);
    // The last step already put the pointer on `to`, so moveTo(to) alone would do nothing. The
    // one-pixel detour produces a fresh move at the drop point before the release.
    moveTo(to + QPoint(1, 1));
    moveTo(to);
    QThread::msleep(150);
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

void Desktop::key(const QString& keys)
{
    // Words in `keys` separated by spaces become separate keys, sent 80 ms apart; "ctrl+f Return"
    // presses ctrl+f, then Return.
    QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")};
    args += keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    xdotool(args);
}

void Desktop::type(const QString& text)
{
    // Characters are typed 30 ms apart.
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

// windowactivate raises the window and gives it the focus by its id.
void Desktop::activate(const QString& id) { xdotool({QStringLiteral("windowactivate"), id}); }
