#pragma once
// Carries out one parsed command: writes the archive beside the inputs under a
// temporary name, puts it in place under its final name without replacing
// anything, and for "m" deletes what went into it.

#include "CommandLine.h"
#include "ExitCode.h"

#include <optional>

namespace standin {

// Works relative to the current folder. No failure means the archive is in
// place (and, for "m", its inputs are gone).
std::optional<Failure> buildArchive(const CommandLine& cmd);

} // namespace standin
