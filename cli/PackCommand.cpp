#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/FoundItems.h"
#include "cli/ProgressReport.h"

#include "core/ArchiveSettings.h"
#include "core/FoundEntry.h"
#include "packaging/ArchiveNames.h"
#include "packaging/BatchReport.h"
#include "packaging/Conversion.h"
#include "packaging/MapContents.h"
#include "packaging/ModTreeCheck.h"
#include "packaging/OutcomeWords.h"
#include "packaging/OutputFolder.h"
#include "platform/AppPaths.h"
#include "platform/FileOps.h"
#include "platform/PathRules.h"
#include "platform/StopSignals.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <iterator>
#include <set>

namespace {

// The entry of a map file or MOD folder named on the command line, or the
// reason it cannot be packed.
std::optional<Entry> givenEntry(const ModeInfo& mode, const PathString& given, QString& error)
{
    const PathString path = absolutePath(given);
    const QString shown = toDisplay(given);
    if (path.empty()) {
        error = QCoreApplication::translate("PackCommand", "\"%1\" cannot be found: the current folder cannot be read.")
                    .arg(shown);
        return std::nullopt;
    }
    if (!fileops::exists(path)) {
        error = QCoreApplication::translate("PackCommand", "\"%1\" does not exist.").arg(shown);
        return std::nullopt;
    }
    if (mode.entryKind == EntryKind::map) {
        if (fileops::isFile(path))
            return mapEntry(path);
        error = fileops::leadsToFolder(path)
            ? QCoreApplication::translate("PackCommand",
                                          "\"%1\" is a folder, not a map file (--find searches a folder).")
                  .arg(shown)
            : QCoreApplication::translate("PackCommand", "\"%1\" is not a map file.").arg(shown);
        return std::nullopt;
    }
    if (!fileops::leadsToFolder(path)) {
        error
            = QCoreApplication::translate("PackCommand", "\"%1\" is not a MOD folder: it is not a folder.").arg(shown);
        return std::nullopt;
    }
    std::optional<Entry> entry = modEntry(path, mode.kind);
    if (!entry)
        error = QCoreApplication::translate("PackCommand", "\"%1\" is not a MOD folder: it has no name.").arg(shown);
    return entry;
}

// The output folder: the current one when none is given; a relative one is
// taken from the current folder, "~" as the home folder.
OutputFolderCheck outputFolder(const PathString& given)
{
    PathString typed = given.empty() ? PathString(TPATH(".")) : given;
    if (typed[0] != PathChar('~'))
        typed = absolutePath(typed);
    if (typed.empty())
        return {{}, QCoreApplication::translate("PackCommand", "The current folder cannot be read.")};
    return checkOutputFolder(toDisplay(typed));
}

// A name or reason as one line of text: the line ends and other control
// characters a file name may hold are shown as escapes, never raw.
QString oneLine(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\n')
            out += QLatin1String("\\n");
        else if (c == u'\r')
            out += QLatin1String("\\r");
        else if (c == u'\t')
            out += QLatin1String("\\t");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// What a real run would write, and what each archive would hold: each item
// asks its own job's checks (JobPlan.h), so what would fail here is what
// the job would refuse. An archive name already in the output folder, or one
// that an earlier item would write, would fail: delivery never replaces.
int dryRun(const std::vector<BatchItem>& items, const std::vector<Entry>& entries, const PathString& out,
           const PackEnvironment& env, bool quiet)
{
    std::set<PathString> taken;
    int fails = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const PathString target = paths::withTrailingSeparator(out, kPathSeparator) + items[i].outputName;
        const QString shownTarget = oneLine(toDisplay(target));
        const QString from = oneLine(toDisplay(entryLocation(entries[i])));
        if (fileops::exists(target) || taken.count(items[i].outputName)) {
            ++fails;
            writeText(stdout,
                      QCoreApplication::translate("PackCommand",
                                                  "would fail: %1 from %2 (a file of that name is there first)\n")
                          .arg(shownTarget, from));
            continue;
        }
        const JobPlan plan = items[i].plan(env);
        if (plan.refusal) {
            ++fails;
            writeText(stdout,
                      QCoreApplication::translate("PackCommand", "would fail: %1 from %2 (%3)\n")
                          .arg(shownTarget, from, oneLine(jobReason(*plan.refusal))));
            continue;
        }
        // Only an archive that would be written takes its name from the
        // items after it.
        taken.insert(items[i].outputName);
        writeText(stdout,
                  QCoreApplication::translate("PackCommand", "would write: %1 from %2\n").arg(shownTarget, from));
        for (const PathString& f : plan.inArchive)
            writeText(stdout, QStringLiteral("    %1\n").arg(oneLine(toDisplay(f))));
        for (const QString& note : plan.notes)
            writeText(stdout, QStringLiteral("    (%1)\n").arg(oneLine(note)));
    }
    console::flush(stdout);
    if (!quiet) {
        const int writes = int(items.size()) - fails;
        writeText(stderr,
                  QCoreApplication::translate(
                      "PackCommand", "Dry run: %n archive(s) would be written, %1 would fail.\n", nullptr, writes)
                      .arg(fails));
    }
    return fails == 0 ? kExitOk : kExitFailed;
}

// The paths of the archives written, printed in the list's order as soon as
// each one's turn comes.
class WrittenArchives {
public:
    WrittenArchives(std::size_t items, char end)
        : archives_(items),
          ended_(items, false),
          end_(end)
    {
    }
    void finished(int index, const JobOutcome& outcome)
    {
        if (index < 0 || std::size_t(index) >= ended_.size())
            return;
        ended_[std::size_t(index)] = true;
        if (outcome.delivered)
            archives_[std::size_t(index)] = outcome.archive;
        bool printed = false;
        for (; next_ < ended_.size() && ended_[next_]; ++next_)
            printed |= print(next_);
        if (printed)
            console::flush(stdout);
    }
    // What is left once the batch has ended: items a stop kept from
    // starting never end, and the ones after them are due now.
    void printRest()
    {
        for (; next_ < ended_.size(); ++next_)
            print(next_);
        console::flush(stdout);
    }

private:
    bool print(std::size_t index)
    {
        if (archives_[index].empty())
            return false;
        writePath(stdout, archives_[index]);
        console::write(stdout, &end_, 1);
        return true;
    }
    std::vector<PathString> archives_; // empty: not written
    std::vector<bool> ended_;
    std::size_t next_ = 0;
    char end_;
};

} // namespace

namespace {

// The same settings file as the window's; --target, --jobs and
// --stall-seconds override what it says. What is wrong with it is told.
ConversionSettings packSettings(const CliOptions& options)
{
    QString settingsProblem;
    const PathString file = settingsFile();
    const ArchiveSettings archive = readArchiveSettings(file, &settingsProblem);
    ConversionSettings settings = conversionSettings(archive);
    if (!settingsProblem.isEmpty())
        writeError(settingsProblem);
    // A value the command line overrides does not matter here.
    std::vector<ArchiveKey> overridden;
    if (!options.target.isEmpty())
        overridden.push_back(ArchiveKey::target);
    if (options.stallSeconds)
        overridden.push_back(ArchiveKey::stallSeconds);
    if (options.jobs)
        overridden.push_back(ArchiveKey::jobs);
    for (const QString& line : unusableSettingsMessages(file, archive, overridden))
        writeError(line);
    if (const auto target = archiveTargetFromCliWord(options.target.toStdString()))
        settings.env.target = *target;
    if (options.stallSeconds)
        settings.env.stallMs = *options.stallSeconds * 1000;
    if (options.jobs)
        settings.jobs = *options.jobs;
    return settings;
}

// What was asked for: the paths given, the folders to search and the
// output folder, each mistake in errors.
struct PackRequest {
    std::vector<Entry> entries;
    std::vector<PathString> searchFolders;
    OutputFolderCheck output;
    QStringList errors;
};

PackRequest packRequest(const CliOptions& options)
{
    PackRequest r;
    for (const PathString& given : options.paths) {
        QString error;
        if (std::optional<Entry> e = givenEntry(*options.mode, given, error))
            r.entries.push_back(std::move(*e));
        else
            r.errors << error;
    }
    for (const PathString& given : options.findDirs) {
        r.searchFolders.push_back(absolutePath(given));
        if (const QString error = checkSearchFolder(given, r.searchFolders.back()); !error.isEmpty())
            r.errors << error;
    }
    r.output = outputFolder(options.outputFolder);
    if (!r.output.error.isEmpty())
        r.errors << r.output.error;
    return r;
}

// Packs entries on a worker while this thread waits in its event loop,
// which takes the stop signals and the worker's reports; returns the signal
// that stopped it, or 0.
int packTold(const std::vector<Entry>& entries, const PathString& out, const ConversionSettings& settings,
             const CliOptions& options, BatchResult& result)
{
    ConversionWorker conversion;
    // SIGTERM, SIGINT and SIGHUP stop the batch: its archivers are stopped
    // and what they left is cleaned up before Trelvik ends. So does SIGPIPE:
    // with nobody reading, the batch ends as cleanly.
    StopSignals stopSignals(nullptr, true);
    int signalled = 0;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, [&](int sig) {
        signalled = sig;
        conversion.requestStop();
    });

    ProgressReport progress(stderr, int(entries.size()));
    // Each archive's path goes out on standard output once it is delivered
    // and every item before it in the list has ended, so that the paths
    // come in the list's order and a reader (xargs) can start on them while
    // the rest are packed.
    // On a terminal they are the terminal's lines too: the bar steps aside.
    WrittenArchives written(entries.size(), options.nulSeparated ? '\0' : '\n');
    const bool sharedTerminal = console::isTerminal(stdout) && console::isTerminal(stderr);
    QObject::connect(
        &conversion, &ConversionWorker::itemFinished, &conversion,
        [&](int index, const JobOutcome& outcome) {
            if (sharedTerminal)
                progress.aside([&] { written.finished(index, outcome); });
            else
                written.finished(index, outcome);
        },
        Qt::QueuedConnection);
    if (!options.quiet) {
        QObject::connect(
            &conversion, &ConversionWorker::progress, &conversion,
            [&](const QString& text) { progress.underway(text); }, Qt::QueuedConnection);
        QObject::connect(
            &conversion, &ConversionWorker::itemFinished, &conversion,
            [&](int, const JobOutcome&) { progress.finished(); }, Qt::QueuedConnection);
        QObject::connect(
            &conversion, &ConversionWorker::itemProgress, &conversion,
            [&](int index, quint64 done, quint64 total) { progress.itemProgress(index, done, total); },
            Qt::QueuedConnection);
    }
    QEventLoop loop;
    QObject::connect(&conversion, &ConversionWorker::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    conversion.start(entries, out, settings);
    loop.exec();
    conversion.wait();
    result = conversion.result();
    progress.close();
    written.printRest();
    return signalled;
}

// What was not packed, and the summary; returns how many were not.
int reportPack(const BatchResult& result, bool quiet)
{
    // Quiet, a stop is one line: the items it cut short or kept from
    // starting are counted there, not named one by one.
    const bool quietStop = quiet && result.stopRequested;
    BatchResult told = result;
    if (quietStop) {
        told.stopped.clear();
        told.notStarted.clear();
    }
    for (const QString& line : batchReportLines(told))
        writeError(line);
    const int undelivered = batchUndelivered(result);
    if (!quiet || quietStop)
        writeText(
            stderr,
            (result.stopRequested ? QCoreApplication::translate("PackCommand", "Packing was stopped. ") : QString())
                + packSummary(result.delivered, undelivered) + QLatin1Char('\n'));
    return undelivered;
}

} // namespace

int runPack(const CliOptions& options)
{
    PackRequest request = packRequest(options);
    if (!request.errors.isEmpty()) {
        for (const QString& e : request.errors)
            writeError(e);
        writeText(stderr, usageHint() + QLatin1Char('\n'));
        return kExitUsage;
    }
    std::vector<Entry>& entries = request.entries;
    const PathString& out = request.output.folder;

    SearchFinds found = searchAndTell(*options.mode, request.searchFolders, options.hidden);
    const int unreadable = found.unreadable;
    std::move(found.entries.begin(), found.entries.end(), std::back_inserter(entries));
    entries = inDisplayOrder(std::move(entries));
    const ConversionSettings settings = packSettings(options);
    if (options.dryRun)
        return dryRun(conversionItems(entries, out, settings.env.target), entries, out, settings.env, options.quiet);

    BatchResult result;
    const int signalled = packTold(entries, out, settings, options, result);
    const int undelivered = reportPack(result, options.quiet);
    if (unreadable > 0)
        writeError(unreadableSummary(unreadable));
    if (signalled)
        return 128 + signalled;
    return undelivered == 0 && unreadable == 0 ? kExitOk : kExitFailed;
}
