// The Windows build's stand-ins for the readers that need libarchive, which
// is not built for Windows here: a Linux archive is left to 7-Zip, which
// judges it as it judges an archive of another make. The Windows archives
// are read in-process there as here (ArchiveVerifierNsis.cpp).
#include "packaging/ArchiveVerifierParts.h"

namespace verifier {

Result readInProcess(const ExpectedArchive&, const CheckLimits&) { return {Verdict::CannotRead, {}}; }

// This build writes no packages, so it never has one to check.
Result readZip(const ExpectedArchive&, const CheckLimits&) { return {Verdict::CannotRead, {}}; }

} // namespace verifier
