#include "packaging/ArchiverRun.h"

#include "platform/AppPaths.h"
#include "platform/Process.h"

#include <QElapsedTimer>

ArchiverRun runArchiver(const PathString& program, const std::vector<PathString>& words,
                        const PathString& workingFolder, const PackEnvironment& env,
                        const std::function<bool()>& complete, const QString& whatIsMissing)
{
    const QString name = toDisplay(program);
    // Only Trelvik's own archiver makes Windows archives: no search path then.
    const auto searchPath = env.target == ArchiveTarget::Windows ? std::vector<PathString>{}
        : env.programSearchPath.empty()                          ? systemSearchPath()
                                                                 : env.programSearchPath;
    const PathString fallback = env.standInFolder.empty() ? standInFolder() : env.standInFolder;
    const PathString found = findProgram(program, searchPath, fallback);
    if (found.empty())
        return {false, QStringLiteral("The archiver \"%1\" was not found.").arg(name)};

    Process process;
    if (!process.start(found, words, workingFolder))
        return {false, QStringLiteral("The archiver \"%1\" could not be started: %2").arg(name, process.errorString())};

    QElapsedTimer silent;
    silent.start();
    for (;;) {
        // Returns as soon as the archiver ends, so a job never waits out a
        // whole interval after it.
        const bool ended = process.waitForExit(env.pollMs);
        if (env.processEvents)
            env.processEvents();
        if (ended)
            break;
        if (process.takeActivity())
            silent.restart();
        else if (silent.elapsed() > env.timeoutMs) {
            process.kill();
            return {false,
                    QStringLiteral("The archiver \"%1\" did nothing for %2 seconds and was stopped.")
                        .arg(name)
                        .arg(env.timeoutMs / 1000.0)};
        }
    }

    const QString said = process.lastOutputLine();
    auto sentence = [&](QString text) {
        if (!said.isEmpty())
            text += QStringLiteral(": ") + said;
        if (!text.endsWith(QLatin1Char('.')))
            text += QLatin1Char('.');
        return text;
    };
    if (!process.exitedNormally())
        return {
            false,
            sentence(QStringLiteral("The archiver \"%1\" crashed (signal %2)").arg(name).arg(process.exitSignal()))};
    if (process.exitCode() != 0)
        return {
            false,
            sentence(QStringLiteral("The archiver \"%1\" failed with exit code %2").arg(name).arg(process.exitCode()))};
    if (!complete())
        return {false, QStringLiteral("The archiver \"%1\" ended without %2.").arg(name, whatIsMissing)};
    return {true, {}};
}

std::vector<PathString> withNames(std::vector<PathString> words, const std::vector<PathString>& names)
{
    bool needsEnd = false;
    for (const auto& n : names)
        needsEnd = needsEnd || (!n.empty() && n[0] == PathChar('-'));
    if (needsEnd)
        words.push_back(TPATH("--"));
    words.insert(words.end(), names.begin(), names.end());
    return words;
}
