// The Windows build's stand-in for the package builder: libarchive is not
// built for Windows here, so a package cannot be written there and the job
// says so rather than leaving an empty or partial zip.
#include "packaging/PackageWriter.h"

#include <QCoreApplication>

ArchiverRun buildPackage(const ArchiveBuild&, const PackEnvironment&)
{
    ArchiverRun run;
    run.code = ArchiverCode::CouldNotStart;
    run.startError = QCoreApplication::translate("PackageWriter", "this build of Trelvik cannot write packages");
    return run;
}
