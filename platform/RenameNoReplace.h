#pragma once
// Renames a file without ever replacing one: the new name is taken only if
// nothing has it. Free of Qt, so the stand-in archiver shares it with the
// core. Paths in the system's spelling (UTF-8 on Windows). Returns 0, or the
// errno of the failure (EEXIST when the name is taken).

int renameNoReplace(const char* from, const char* to);
