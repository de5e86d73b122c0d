#pragma once
// Finding a program by name in the folders of a PATH value, as a shell does,
// except that nothing relative to the current folder is ever searched (an
// empty entry or "." would run whatever lies where Trelvik was started).
// Free of Qt: the stand-in archiver shares it with the core. Paths are
// std::string in the system's spelling (bytes on POSIX, UTF-8 on Windows).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The folders of pathVariable, in order, split and judged by this system's
// rules (see lookup::splitSearchPath); none for null.
std::vector<std::string> searchPathFolders(const char* pathVariable);

// folder's program called name, when there is one that can be started: a
// regular file (or a link to one) this process may execute. A folder named
// like the program, a file without execute permission, a relative folder or
// a name that is not a plain file name give nothing.
std::optional<std::string> programInFolder(const std::string& name, const std::string& folder);

// Whether path is a file this process may start: a regular file (or a link
// to one) with execute permission; on Windows any file that is not a
// folder or a device (Windows starts a file by its extension).
bool isStartableFile(const std::string& path);

// The first program called name in the folders of pathVariable (PATH's
// value; null when unset), by the rules above.
std::optional<std::string> findProgramOnPath(const std::string& name, const char* pathVariable);

// The rules themselves, given the separators, so that they are tested with
// both "\" and "/". A pathSeparator of "\" means Windows rules: a drive or a
// share makes a path absolute, "/" separates too, and entries may be quoted.
namespace lookup {

// The separator between the folders of a PATH value: ";" with Windows rules, else ":".
constexpr char listSeparatorFor(char pathSeparator) { return pathSeparator == '\\' ? ';' : ':'; }

// Whether folder is absolute: begins with "/"; with Windows rules "C:\" or
// "C:/" (a drive letter, a colon, a separator) or "\\" (a share).
bool isAbsoluteFolder(std::string_view folder, char pathSeparator);

// The folders of value, in order: split at listSeparatorFor(pathSeparator),
// quotes around a Windows entry taken off, empty and relative entries left out.
std::vector<std::string> splitSearchPath(std::string_view value, char pathSeparator);

// Whether name can only mean a file in a searched folder: not empty, not "."
// or "..", no separator (with Windows rules also no "/" or ":").
bool isPlainProgramName(std::string_view name, char pathSeparator);

// folder and name joined by pathSeparator (none added when folder ends with one).
std::string inFolder(const std::string& folder, const std::string& name, char pathSeparator);

} // namespace lookup
