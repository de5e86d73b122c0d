/*
 * Turns the outcome of a job, an archiver run or a check into one translated sentence. jobReason
 * dispatches on the job's code and hands archiver failures to archiverReason and check failures to
 * checkReason. checkReason puts the words from findingWords after one of two lead-ins.
 * archiverReason adds the archiver's own last line through withWhatItSaid. Each returns an empty
 * string for its success code and for any value its switch does not name. Messages use different
 * translation contexts ("ArchiverRun", "PackMap", "ArchiveVerifier" and others), so a translator
 * finds each sentence under the context written beside it.
 */
#include "packaging/OutcomeWords.h"

#include "platform/FileOps.h"

#include <QCoreApplication>

namespace {

// Shows milliseconds as seconds through a double, so fractions survive: 1500 gives "1.5" and 60000
// gives "60".
QString seconds(qint64 ms) { return QString::number(double(ms) / 1000.0); }

// Adds no quote marks of its own: the jobReason templates put quotes around %1 themselves.
QString quoted(const PathString& path) { return toDisplay(path); }

// What an archiver that ended well still owed.
QString awaitedText(const ArchiverAwaits& awaited)
{
    // Feeds "ended without %2" in archiverReason. With mapMoved the map wording is used, under the
    // "PackMap" context. Otherwise the plain "writing" wording is used, under "PackMods". Example:
    // "The archiver "x" ended without writing "a.zip"."
    const QString archive = toDisplay(awaited.archiveName);
    if (awaited.mapMoved)
        return QCoreApplication::translate("PackMap", "writing \"%1\" and moving the map into it").arg(archive);
    return QCoreApplication::translate("PackMods", "writing \"%1\"").arg(archive);
}

// The archiver's own last line, when it said one, quoted after our words.
QString withWhatItSaid(const QString& text, const QString& said)
{
    // With nothing said, the sentence is closed with a period. Otherwise the archiver's line is
    // appended after "; it said:", and the quoted text ends the sentence with no period added.
    if (said.isEmpty())
        return text + QLatin1Char('.');
    return QCoreApplication::translate("ArchiverRun", "%1; it said: \"%2\"").arg(text, said);
}

} // namespace

QString archiverReason(const ArchiverRun& run)
{
    // The program path as displayed, used by every sentence that names the archiver.
    const QString name = toDisplay(run.program);
    switch (run.code) {
    case ArchiverCode::Ran:
        return {};
    case ArchiverCode::StoppedBeforeStart:
        return QCoreApplication::translate("ArchiverRun", "Stopped before the archiver started.");
    case ArchiverCode::NotFound:
        return QCoreApplication::translate("ArchiverRun", "The archiver \"%1\" was not found.").arg(name);
    case ArchiverCode::CouldNotStart:
        // startError is placed after the colon exactly as it came from the failed start.
        return QCoreApplication::translate("ArchiverRun", "The archiver \"%1\" could not be started: %2")
            .arg(name, run.startError);
    case ArchiverCode::Stopped:
        return QCoreApplication::translate("ArchiverRun", "Stopped.");
    case ArchiverCode::Stalled:
        // Stalled and KeptPrinting both report run.limitMs, whichever limit was applied to that
        // run. For example, 60000 reads "60 seconds".
        return QCoreApplication::translate("ArchiverRun",
                                           "The archiver \"%1\" did nothing for %2 seconds and was stopped.")
            .arg(name, seconds(run.limitMs));
    case ArchiverCode::KeptPrinting:
        return QCoreApplication::translate("ArchiverRun",
                                           "The archiver \"%1\" kept printing for %2 seconds without writing its "
                                           "archive and was stopped.")
            .arg(name, seconds(run.limitMs));
    case ArchiverCode::Crashed:
        // The integer signal or exit number goes through a separate .arg call because the
        // multi-argument form of QString::arg takes only strings.
        return withWhatItSaid(QCoreApplication::translate("ArchiverRun", "The archiver \"%1\" crashed (signal %2)")
                                  .arg(name)
                                  .arg(run.number),
                              run.said);
    case ArchiverCode::Failed:
        return withWhatItSaid(QCoreApplication::translate("ArchiverRun", "The archiver \"%1\" failed with exit code %2")
                                  .arg(name)
                                  .arg(run.number),
                              run.said);
    // Unlike the other cases, this names the package rather than the program, uses the
    // "PackageWriter" context, and takes its cause from startError.
    case ArchiverCode::NotWritten:
        return QCoreApplication::translate("PackageWriter", "The package \"%1\" cannot be written: %2.")
            .arg(toDisplay(run.awaited.archiveName), run.startError);
    case ArchiverCode::EndedWithout:
        return QCoreApplication::translate("ArchiverRun", "The archiver \"%1\" ended without %2.")
            .arg(name, awaitedText(run.awaited));
    }
    // Reached only for a code value outside the named enumerators; it answers with an empty
    // string, the same as Ran.
    return {};
}

namespace {

// Unlike quoted above, this adds the double quotes itself, because the findingWords templates
// leave %1 bare.
QString inQuotes(const PathString& name) { return QLatin1Char('"') + toDisplay(name) + QLatin1Char('"'); }

QString givenOrNone(const QString& words)
{
    // Keeps the "(%1)" templates from showing empty parentheses. For example, an empty detail
    // gives "it is damaged (no cause given)".
    return words.isEmpty() ? QCoreApplication::translate("ArchiveVerifier", "no cause given") : words;
}

// "it is damaged (how, in name)", or without the name when none is known.
QString damage(const QString& how, const PathString& in)
{
    // With no entry name known, the ", in …" part is dropped instead of showing an empty pair of
    // quotes.
    if (in.empty())
        return QCoreApplication::translate("ArchiveVerifier", "it is damaged (%1)").arg(how);
    return QCoreApplication::translate("ArchiveVerifier", "it is damaged (%1, in %2)").arg(how, inQuotes(in));
}

// The words for what a check found, to follow "The archive failed its
// check:" or "could not be checked:".
QString findingWords(const CheckFinding& f)
{
    // Quoted once here for every case. Cases whose sentence does not mention the entry simply
    // ignore it.
    const QString name = inQuotes(f.name);
    switch (f.problem) {
    case CheckProblem::None:
        return {};
    case CheckProblem::NotLinuxProgram:
        return QCoreApplication::translate("ArchiveVerifier", "it is not a Linux program (no ELF header)");
    case CheckProblem::NoMzHeader:
        return QCoreApplication::translate("ArchiveVerifier", "it is not a Windows program (no MZ header)");
    case CheckProblem::NoPeHeader:
        return QCoreApplication::translate("ArchiveVerifier", "it is not a Windows program (no PE header)");
    case CheckProblem::NotWindows64:
        return QCoreApplication::translate("ArchiveVerifier", "it is not a 64-bit Windows program");
    case CheckProblem::NotAZip:
        return QCoreApplication::translate("ArchiveVerifier", "it is not a zip (no zip header)");
    case CheckProblem::UnreadableZip:
        return QCoreApplication::translate("ArchiveVerifier", "it cannot be read as a zip");
    case CheckProblem::NotHeld:
        return QCoreApplication::translate("ArchiveVerifier", "it does not hold %1").arg(name);
    case CheckProblem::NotPacked:
        return QCoreApplication::translate("ArchiveVerifier", "it holds %1, which was not packed").arg(name);
    case CheckProblem::Shorter:
        // Shorter and ShorterListed carry the same two numbers in different wording. For example,
        // got 100 and want 250 give "(100 of 250 bytes)" for Shorter and "(100 bytes, not 250)"
        // for ShorterListed.
        return QCoreApplication::translate("ArchiveVerifier", "its %1 is shorter than the file packed (%2 of %3 bytes)")
            .arg(name)
            .arg(f.got)
            .arg(f.want);
    case CheckProblem::ShorterListed:
        return QCoreApplication::translate("ArchiveVerifier",
                                           "its %1 is shorter than the file packed (%2 bytes, not %3)")
            .arg(name)
            .arg(f.got)
            .arg(f.want);
    case CheckProblem::Longer:
        return QCoreApplication::translate("ArchiveVerifier",
                                           "its %1 is longer than the file packed (%2 bytes, not %3)")
            .arg(name)
            .arg(f.got)
            .arg(f.want);
    case CheckProblem::Differs:
        return QCoreApplication::translate("ArchiveVerifier", "its %1 differs from the file packed").arg(name);
    case CheckProblem::SourceUnreadable:
        return QCoreApplication::translate("ArchiveVerifier", "%1 cannot be read to compare its %2 with it")
            .arg(inQuotes(f.source), name);
    case CheckProblem::SourcesUnreadable:
        return QCoreApplication::translate("ArchiveVerifier", "%1 cannot be read to compare the archive with it")
            .arg(inQuotes(f.source));
    case CheckProblem::SizesDiffer:
        return QCoreApplication::translate("ArchiveVerifier",
                                           "the files it holds come to %1 bytes, not the %2 bytes packed")
            .arg(f.got)
            .arg(f.want);
    case CheckProblem::ContentDiffers:
        return QCoreApplication::translate("ArchiveVerifier",
                                           "the content of the files it holds differs from the files packed");
    case CheckProblem::Damaged:
        // Damaged passes f.name through damage, which leaves out the name when it is empty.
        // OutOfOrder below always quotes the name, even an empty one.
        return damage(givenOrNone(f.detail), f.name);
    case CheckProblem::OutOfOrder:
        return QCoreApplication::translate("ArchiveVerifier", "it is damaged (data out of order in %1)").arg(name);
    case CheckProblem::BadChecksum:
        return damage(QCoreApplication::translate("ArchiveVerifier", "its checksum does not match its data"), f.name);
    case CheckProblem::Undecodable:
        return damage(QCoreApplication::translate("ArchiveVerifier", "its compressed data cannot be decoded"), f.name);
    case CheckProblem::EndsEarly:
        return damage(QCoreApplication::translate("ArchiveVerifier", "its data ends early"), f.name);
    case CheckProblem::SevenZipCannotOpen:
        return QCoreApplication::translate("ArchiveVerifier", "7-Zip cannot open it as an archive");
    case CheckProblem::SevenZipFindsDamaged:
        return QCoreApplication::translate("ArchiveVerifier", "7-Zip finds it damaged (%1)").arg(givenOrNone(f.detail));
    case CheckProblem::SevenZipSaidNothing:
        return QCoreApplication::translate("ArchiveVerifier", "7-Zip did not say what it read from it");
    case CheckProblem::SevenZipMissing:
        return QCoreApplication::translate("ArchiveVerifier", "7-Zip (7zz) was not found on PATH");
    case CheckProblem::NoPlainName:
        return QCoreApplication::translate("ArchiveVerifier", "no plain name could be made for 7-Zip to read it by");
    case CheckProblem::SevenZipNotStarted:
        return QCoreApplication::translate("ArchiveVerifier", "7-Zip (7zz) could not be started: %1").arg(f.detail);
    case CheckProblem::SevenZipStalled:
        // The limit travels in f.want as milliseconds and is shown in seconds. For example, 60000
        // gives "60".
        return QCoreApplication::translate("ArchiveVerifier", "7-Zip (7zz) did nothing for %1 seconds and was stopped")
            .arg(double(f.want) / 1000.0);
    }
    return {};
}

} // namespace

// Failed and NotChecked share the words from findingWords and differ only in their lead-in. Both
// close with a period after the finding.
QString checkReason(const CheckOutcome& check)
{
    switch (check.code) {
    case CheckCode::Sound:
        return {};
    case CheckCode::Failed:
        return QCoreApplication::translate("ArchiveVerifier", "The archive failed its check: %1.")
            .arg(findingWords(check.found));
    case CheckCode::NotChecked:
        return QCoreApplication::translate("ArchiveVerifier", "The archive could not be checked: %1.")
            .arg(findingWords(check.found));
    case CheckCode::Stopped:
        return QCoreApplication::translate("ArchiveVerifier", "Stopped while the archive was being checked.");
    }
    return {};
}

QString jobReason(const JobOutcome& outcome)
{
    // The delivered flag is tested before the code, so a delivered outcome has no words whatever
    // its code says.
    if (outcome.delivered)
        return {};
    // The path is shown without quote marks, because each template below supplies its own.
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
        // The refusing step's own message is returned unchanged, with nothing added.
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
        // These words come from fileops, the same module that performs the move.
        return fileops::moveStoppedText();
    case JobCode::PackingFailed:
        // An empty cause gets the short sentence rather than "Packing failed: ." with nothing
        // after the colon.
        if (outcome.cause.isEmpty())
            return QCoreApplication::translate("Batch", "Packing failed.");
        return QCoreApplication::translate("Batch", "Packing failed: %1.").arg(outcome.cause);
    }
    return {};
}
