#include "cli/RunCommandLine.h"

#include "cli/Commands.h"
#include "cli/Console.h"
#include "core/Translations.h"

#include <QCoreApplication>
#include <exception>
#include <system_error>

namespace {

// The texts' translation context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// What was written to standard output must have arrived: a full disk or a
// closed file is told, and the run counts as failed.
int withOutputChecked(int status)
{
    console::flush(stdout);
    const int failure = console::writeFailure(stdout);
    if (failure == 0)
        return status;
    writeError(Text::tr("Could not write to standard output: %1.")
                   .arg(QString::fromLocal8Bit(std::generic_category().message(failure))));
    return status == kExitOk ? kExitFailed : status;
}

int run(const ParsedCommandLine& parsed)
{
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
            writeText(stdout, versionText());
            return kExitOk;
        case CliCommand::window: // main() opens the window before it gets here
            return kExitUsage;
        case CliCommand::find:
            return runFind(parsed.options);
        case CliCommand::pack:
            return runPack(parsed.options);
        }
    } catch (const std::exception& e) {
        // Out of memory or the like, mid-search: said, not a crash.
        writeError(Text::tr("Stopped: %1.").arg(QString::fromLocal8Bit(e.what())));
    }
    return kExitFailed;
}

} // namespace

int runCommandLine(int argc, char* argv[])
{
    // The words as the system hands them over, before Qt sees them.
    std::vector<PathString> words = console::arguments(argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("trelvik"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TRELVIK_VERSION));
    installTranslations();
    return withOutputChecked(run(parseCommandLine(words)));
}
