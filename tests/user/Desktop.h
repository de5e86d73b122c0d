#pragma once
// A private desktop for one user-level test: its own X server (Xvfb) on a
// display number of its own, the openbox window manager, and a home folder
// with its own XDG folders. Trelvik is started in it as a user would start
// it, and driven with real pointer and key events (xdotool). What the test
// learns comes from the window system and from files, never from inside the
// program.

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Polls `condition` every 100 ms until it holds or `timeoutMs` has passed.
bool waitFor(const std::function<bool()>& condition, int timeoutMs);

class Desktop {
public:
    struct Window {
        QString id;
        QString name;
        QRect geometry; // the client area on the screen
    };

    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 1024;

    // `name` names the screenshots of this test.
    explicit Desktop(const QString& name);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Starts the X server and the window manager; false with `error()` set.
    bool start();
    // Starts trelvik and waits for its main window; false with `error()`.
    // With a scale factor above 1 trelvik runs scaled (QT_SCALE_FACTOR) and
    // its windows are that many times their size on the screen.
    bool startTrelvik(int scale = 1);
    QString error() const { return error_; }

    // A folder for the test's files; its path is plain ASCII so that xdotool
    // can type it on any keyboard map.
    QString root() const { return files_.path(); }
    QString path(const QString& relative) const { return QDir(root()).filePath(relative); }
    // The desktop user's home folder; its bin/ comes first on the PATH.
    QString home() const { return home_.path(); }

    // Saves the whole screen under the build folder and returns what to put
    // in a failure message: `what` and the screenshot's path.
    QString failure(const QString& what);
    // The brightest red, green or blue value (0 to 1) on screen in rect.
    double brightestIn(const QRect& rect);
    // How many lines of bright text lie in rect: bands of rows holding bright
    // pixels, parted by rows without.
    int textLinesIn(const QRect& rect);
    // Saves the whole screen as `tag` and returns the file's path.
    QString screenshot(const QString& tag);

    // Starts a program on this display and leaves it running; it ends with
    // the returned process.
    std::unique_ptr<QProcess> startProgram(const QString& program, const QStringList& args);
    // Runs a program against this display; its standard output.
    QString run(const QString& program, const QStringList& args, int timeoutMs = 30000);
    QString xdotool(const QStringList& args) { return run(QStringLiteral("xdotool"), args); }

    // Visible windows of trelvik (main window, prompt, dialogs, popups).
    std::vector<Window> windows();
    // The one visible window whose title is exactly `title` and, when
    // given, whose size is `size`.
    std::optional<Window> window(const QString& title, const QSize& size = {});
    std::optional<Window> mainWindow() { return window(QStringLiteral("Trelvik"), QSize(424, 324)); }
    // A message box: titled like the main window, but not of its size.
    std::optional<Window> messageBox();
    // Waits until such a window is visible (or gone).
    std::optional<Window> waitForWindow(const QString& title, const QSize& size = {}, int timeoutMs = 20000);
    bool waitUntilGone(const QString& title, const QSize& size = {}, int timeoutMs = 20000);
    // Whether the window is mapped and viewable.
    bool isViewable(const QString& id);

    // Pointer and keys, in screen coordinates.
    QPoint pointer();
    void moveTo(const QPoint& at);
    void click(const QPoint& at);
    // A press and a release with no delay between them, as a touchpad's tap.
    void tap(const QPoint& at);
    // Presses at `from`, moves there in small steps as a hand does, releases.
    void drag(const QPoint& from, const QPoint& to);
    void key(const QString& keys); // xdotool key names: "ctrl+f", "Return", "Tab"
    void type(const QString& text);
    void activate(const QString& id);

    // Whether trelvik is still running; its exit status once it has ended.
    bool trelvikRunning() const;
    qint64 trelvikPid() const;
    // Waits for trelvik to end; how long that took in ms, or -1 if it did not.
    qint64 waitForTrelvikExit(int timeoutMs);
    // The processes this desktop's trelvik started, found by process id in
    // /proc: those whose environment holds this desktop's home folder, but
    // trelvik itself, the X server and the window manager.
    std::vector<int> processesStartedByTrelvik() const;

    // The environment programs on this desktop get: its display, its home
    // and XDG folders, a plain PATH and locale.
    QProcessEnvironment displayEnvironment() const;

private:
    QString name_;
    QString error_;
    QTemporaryDir files_;
    QTemporaryDir home_;
    QString display_;
    std::unique_ptr<QProcess> xvfb_;
    std::unique_ptr<QProcess> windowManager_;
    std::unique_ptr<QProcess> trelvik_;
    int shots_ = 0;
};
