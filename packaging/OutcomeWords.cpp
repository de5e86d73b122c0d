#include "packaging/OutcomeWords.h"

#include "platform/FileOps.h"

#include <QCoreApplication>

namespace {

QString seconds(qint64 ms) { return QString::number(double(ms) / 1000.0); }

QString quoted(const PathString& path) { return toDisplay(path); }

// What an archiver that ended well still owed.
QString awaitedText(const ArchiverAwaits& awaited)
{
    const QString archive = toDisplay(awaited.archiveName);
    if (awaited.mapMoved)
        return QCoreApplication::translate("PackMap", "writing \"%1\" and moving the map into it").arg(archive);
    return QCoreApplication::translate("PackMods", "writing \"%1\"").arg(archive);
}

// The archiver's own last line, when it said one, quoted after our words.
QString withWhatItSaid(const QString& text, const QString& said)
{
    if (said.isEmpty())
        return text + QLatin1Char('.');
    return QCoreApplication::translate("ArchiverRun", "%1; it said: \"%2\"").arg(text, said);
}

} // namespace

QString archiverReason(const ArchiverRun& run)
{
    const QString name = toDisplay(run.program);
    switch (run.code) {
    case ArchiverCode::Ran:
        return {};
    case ArchiverCode::StoppedBeforeStart:
        return QCoreApplication::translate("ArchiverRun", "Stopped before the archiver started.");
    case ArchiverCode::NotFound:
        return QCoreApplication::translate("ArchiverRun", "The archiver \"%1\" was not found.").arg(name);
    case ArchiverCode::CouldNotStart:
        return QCoreApplication::translate("ArchiverRun", "The archiver \"%1\" could not be started: %2")
            .arg(name, run.startError);
    case ArchiverCode::Stopped:
        return QCoreApplication::translate("ArchiverRun", "Stopped.");
    case ArchiverCode::Stalled:
        return QCoreApplication::translate("ArchiverRun",
                                           "The archiver \"%1\" did nothing for %2 seconds and was stopped.")
            .arg(name, seconds(run.limitMs));
    case ArchiverCode::KeptPrinting:
        return QCoreApplication::translate("ArchiverRun",
                                           "The archiver \"%1\" kept printing for %2 seconds without writing its "
                                           "archive and was stopped.")
            .arg(name, seconds(run.limitMs));
    case ArchiverCode::Crashed:
        return withWhatItSaid(QCoreApplication::translate("ArchiverRun", "The archiver \"%1\" crashed (signal %2)")
                                  .arg(name)
                                  .arg(run.number),
                              run.said);
    case ArchiverCode::Failed:
        return withWhatItSaid(QCoreApplication::translate("ArchiverRun", "The archiver \"%1\" failed with exit code %2")
                                  .arg(name)
                                  .arg(run.number),
                              run.said);
    case ArchiverCode::NotWritten:
        return QCoreApplication::translate("PackageWriter", "The package \"%1\" cannot be written: %2.")
            .arg(toDisplay(run.awaited.archiveName), run.startError);
    case ArchiverCode::EndedWithout:
        return QCoreApplication::translate("ArchiverRun", "The archiver \"%1\" ended without %2.")
            .arg(name, awaitedText(run.awaited));
    }
    return {};
}

QString checkReason(const CheckOutcome& check)
{
    switch (check.code) {
    case CheckCode::Sound:
        return {};
    case CheckCode::Failed:
        return QCoreApplication::translate("ArchiveVerifier", "The archive failed its check: %1.").arg(check.why);
    case CheckCode::NotChecked:
        return QCoreApplication::translate("ArchiveVerifier", "The archive could not be checked: %1.").arg(check.why);
    case CheckCode::Stopped:
        return QCoreApplication::translate("ArchiveVerifier", "Stopped while the archive was being checked.");
    }
    return {};
}

QString jobReason(const JobOutcome& outcome)
{
    if (outcome.delivered)
        return {};
    const QString path = quoted(outcome.path);
    switch (outcome.code) {
    case JobCode::Delivered:
        return {};
    case JobCode::MapUnnamed:
        return QCoreApplication::translate("PackMap",
                                           "The map \"%1\" has no name before its first \".\" to name its archive.")
            .arg(path);
    case JobCode::MapMissing:
        return QCoreApplication::translate("PackMap", "The map \"%1\" is not there.").arg(path);
    case JobCode::NotAModName:
        return QCoreApplication::translate("PackMods", "\"%1\" is not a MOD folder name.").arg(path);
    case JobCode::ModMissing:
        return QCoreApplication::translate("PackMods", "The MOD folder \"%1\" is not there.").arg(path);
    case JobCode::NameTaken:
        return QCoreApplication::translate("NameTaken",
                                           "The archive was not delivered (\"%1\" already exists and is not replaced).")
            .arg(path);
    case JobCode::StoppedReadingMap:
        return QCoreApplication::translate("PackMap", "Stopped while the map was being read.");
    case JobCode::Refused:
        return outcome.cause;
    case JobCode::ArchiverFailed:
        return archiverReason(outcome.run);
    case JobCode::CheckFailed:
        return checkReason(outcome.check);
    case JobCode::StoppedBeforeDelivery:
        return QCoreApplication::translate("Delivery", "Stopped before the archive was delivered.");
    case JobCode::NotDelivered:
        return QCoreApplication::translate("Delivery", "The archive was not delivered (%1).")
            .arg(outcome.cause.chopped(outcome.cause.endsWith(QLatin1Char('.')) ? 1 : 0));
    case JobCode::DeliveryStopped:
        return fileops::moveStoppedText();
    case JobCode::PackingFailed:
        if (outcome.cause.isEmpty())
            return QCoreApplication::translate("Batch", "Packing failed.");
        return QCoreApplication::translate("Batch", "Packing failed: %1.").arg(outcome.cause);
    }
    return {};
}
