#include "platform/PseudoFileSystems.h"

// Windows mounts no kernel views among the drives' folders.
bool isPseudoFileSystemType(std::string_view) { return false; }

std::vector<PathString> pseudoFileSystemMounts() { return {}; }
