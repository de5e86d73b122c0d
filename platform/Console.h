#pragma once
// The terminal and the standard streams, as the command line needs them.

#include "platform/NativePath.h"

#include <cstddef>
#include <cstdio>
#include <vector>

namespace console {

// Opens each of the standard descriptors 0, 1 and 2 that is closed on the
// null device, before anything else can be given that number: a file Qt or
// the program opens later (an eventfd, a settings file) would otherwise
// become "standard output" and receive what is printed. Input reads as
// empty; output opened this way is read-only, so that printing to a closed
// standard output still fails (EBADF) and is told as a write error.
// Call it first thing in main().
void openClosedStandardStreams();

// True when stream is a terminal.
bool isTerminal(std::FILE* stream);

// The width in columns of the terminal stream writes to, asked of the
// terminal now (it may have been resized since the last time); 0 when
// unknown or not a terminal.
int columns(std::FILE* stream);

// True when the terminal says it cannot move its cursor or clear a line
// (TERM is "dumb", as in an editor's shell buffer): a line redrawn in place
// would come out as garbage there.
bool terminalIsDumb();

// Writes size bytes to stream. False when they could not all be written;
// the first failure's error number is kept for writeFailure.
bool write(std::FILE* stream, const void* data, std::size_t size);

// A path printed as the system spells it, so that a name that is not valid
// text comes out as it is; as write.
bool writePath(std::FILE* stream, const PathString& path);

// The words after the program's name, as the system handed them over: the
// bytes of argv here, where a path is bytes too.
std::vector<PathString> arguments(int argc, char* argv[]);

// Flushes stream; false on failure, kept as write's are.
bool flush(std::FILE* stream);

// The error number of stream's first failed write or flush (EIO when the
// stream failed without saying why); 0 when none failed.
int writeFailure(std::FILE* stream);

} // namespace console
