#include "packaging/ArchiveNames.h"

PathString archiveFileName(const PathString& base) { return base + TPATH(".exe"); }

PathString modArchivePrefix(bool quake2, const PathString& name) { return quake2 ? name + TPATH("/") : PathString(); }
