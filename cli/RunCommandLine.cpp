#include "cli/RunCommandLine.h"

#include "cli/Commands.h"
#include "cli/Console.h"

#include <QCoreApplication>
#include <exception>

int runCommandLine(int argc, char* argv[])
{
    // The words as the system hands them over, before Qt sees them.
    std::vector<PathString> words(argv + 1, argv + argc);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("trelvik"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TRELVIK_VERSION));

    const ParsedCommandLine parsed = parseCommandLine(words);
    if (!parsed.errors.isEmpty()) {
        for (const QString& e : parsed.errors)
            writeError(e);
        writeText(stderr, usageHint() + QLatin1Char('\n'));
        return kExitUsage;
    }
    try {
        switch (parsed.options.command) {
        case CliCommand::help:
            writeText(stdout, helpText());
            return kExitOk;
        case CliCommand::version:
            writeText(stdout, QStringLiteral("trelvik %1\n").arg(QCoreApplication::applicationVersion()));
            return kExitOk;
        case CliCommand::find:
            return runFind(parsed.options);
        case CliCommand::pack:
            return runPack(parsed.options);
        }
    } catch (const std::exception& e) {
        // Out of memory or the like, mid-search: said, not a crash.
        writeError(QStringLiteral("Stopped: %1.").arg(QString::fromLocal8Bit(e.what())));
    }
    return kExitFailed;
}
