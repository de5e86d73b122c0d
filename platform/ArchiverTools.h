#pragma once
// Where the stand-in archiver's tools lie on this system. On POSIX they are
// the system's own (NSIS's makensis and 7-Zip's 7zz from PATH, else where
// Debian puts them); on Windows makensis is the one shipped beside the
// stand-in, and there is no tool for Linux archives. Qt-free; paths in the
// system's spelling.

#include <string>

// The NSIS compiler that makes Windows archives.
std::string makensisProgram();

// Whether Linux archives (7-Zip and its console module) are made here.
bool makesLinuxArchives();

// The name of this system, for a reason that says what it does not make.
const char* systemName();

// The 7-Zip program; only where makesLinuxArchives().
std::string sevenZipProgram();

// The console self-extracting module Linux archives start with; empty when
// none is installed.
std::string sevenZipSfxModule();
