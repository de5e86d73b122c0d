// The Windows build's stand-ins for the in-process readers: libarchive and
// liblzma are not built for Windows here, so every archive is left to 7-Zip,
// which judges it as it judges an archive of another make.
#include "packaging/ArchiveVerifierParts.h"

namespace verifier {

Result readInProcess(const ExpectedArchive&, const CheckLimits&) { return {Verdict::CannotRead, {}}; }

Result readNsis(const ExpectedArchive&, const CheckLimits&) { return {Verdict::CannotRead, {}}; }

// This build writes no packages, so it never has one to check.
Result readZip(const ExpectedArchive&, const CheckLimits&) { return {Verdict::CannotRead, {}}; }

} // namespace verifier
