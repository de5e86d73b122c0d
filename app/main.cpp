// Start-up. With arguments Trelvik is a command line that needs no display,
// unless the first is --window: then the rest are Qt's own options (such as
// -platform xcb) and maps or MOD folders for the found list (as a file
// manager's "Open with" gives them), and the window opens as it does without
// arguments: the application, the main window (which reads the settings and
// makes the prompt window), then the event loop until the window is closed.
#include "GraphicalSession.h"
#include "cli/CommandLine.h"
#include "cli/RunCommandLine.h"
#include "core/Translations.h"
#include "platform/AppPaths.h"
#include "platform/Console.h"
#include "platform/StopSignals.h"
#include "ui/Unit1.h"
#include "ui/assets/ArtworkCheck.h"
#include "ui/assets/SkinAssets.h"

#include <QApplication>
#include <QIcon>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The platform plugin named by "-platform NAME" (or "--platform NAME") among
// Qt's options, so that the choice of session below honours it.
const char* platformOption(const std::vector<char*>& qtArgs)
{
    for (std::size_t i = 1; i + 1 < qtArgs.size() && qtArgs[i + 1]; ++i)
        if (std::strcmp(qtArgs[i], "-platform") == 0 || std::strcmp(qtArgs[i], "--platform") == 0)
            return qtArgs[i + 1];
    return nullptr;
}

} // namespace

int main(int argc, char* argv[])
{
    // Before Qt or anything else opens a file that could take a closed
    // standard descriptor's number.
    console::openClosedStandardStreams();
    if (const std::vector<PathString> words = console::arguments(argc, argv);
        !words.empty() && !asksForWindow(words[0]))
        return runCommandLine(argc, argv);

    // Qt sees the program's name and whatever followed --window.
    std::vector<char*> qtArgs{argv[0]};
    for (int i = 2; i < argc; ++i)
        qtArgs.push_back(argv[i]);
    qtArgs.push_back(nullptr);
    int qtArgc = int(qtArgs.size()) - 1;
    if (const char* platform = platformOption(qtArgs))
        qputenv("QT_QPA_PLATFORM", platform);

    if (!chooseGraphicalSession())
        return 1;
    GraphicalSessionGuard guard;
    QApplication app(qtArgc, qtArgs.data());
    guard.release();
    installTranslations();
    // Qt takes its own options out; what is left are maps or MOD folders to
    // list ("--" ends the options, for a name that begins with "-"), and any
    // other option is a mistake.
    QStringList paths;
    bool optionsEnded = false;
    for (int i = 1; i < qtArgc; ++i) {
        const QString word = QString::fromLocal8Bit(qtArgs[i]);
        if (!optionsEnded && word == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && word.startsWith(QLatin1Char('-')) && word.size() > 1) {
            std::fprintf(stderr, "trelvik: %s\n", qPrintable(windowWordError(word)));
            return 2;
        } else {
            paths << word;
        }
    }
    // A build that lost its artwork would open a black window that still
    // works; refuse to start so that such a build is noticed at once.
    if (const QStringList missing = skinassets::missingArtwork(); !missing.isEmpty()) {
        std::fprintf(stderr, "trelvik: %s\n",
                     qPrintable(QCoreApplication::translate(
                                    "Startup", "This build is incomplete: its artwork (%1) is missing. Build it again.")
                                    .arg(missing.join(QStringLiteral(", ")))));
        return 1;
    }
    QApplication::setApplicationName(QStringLiteral("trelvik"));
    QApplication::setApplicationDisplayName(kApplicationTitle);
    QIcon icon;
    for (const char* file : {skinassets::kIcon16, skinassets::kIcon32, skinassets::kIcon48, skinassets::kIcon64,
                             skinassets::kIcon128, skinassets::kIcon256})
        icon.addFile(QLatin1String(file));
    QApplication::setWindowIcon(icon);
    // Earlier versions kept the window's state among the settings.
    if (const QString problem = moveOldWindowState(); !problem.isEmpty())
        std::fprintf(stderr, "trelvik: %s\n", qPrintable(problem));
    TForm1 Form1;
    // SIGTERM, SIGINT and SIGHUP end Trelvik as closing its window does: a
    // batch under way stops its archivers and cleans up first.
    StopSignals stopSignals;
    int signalled = 0;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &Form1, [&](int sig) {
        signalled = sig;
        Form1.requestStop();
        QApplication::closeAllWindows(); // a message box open too
        Form1.close();
    });
    Form1.show();
    // From the event loop, so that a message about them is a window like
    // any other that a stop signal closes.
    if (!paths.isEmpty())
        QTimer::singleShot(0, &Form1, [&Form1, paths] { Form1.openPaths(paths); });
    const int rc = QApplication::exec();
    return signalled ? 128 + signalled : rc;
}
