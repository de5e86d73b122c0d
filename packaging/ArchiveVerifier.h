#pragma once
// The check an archive passes before it is delivered: it is a program for its
// target (an executable header), 7-Zip finds it sound, and it holds what the
// job put into it.

#include "core/ArchiveSettings.h"
#include "platform/NativePath.h"

#include <QString>
#include <vector>

struct ExpectedArchive {
    PathString archive;
    ArchiveTarget target = ArchiveTarget::Windows;
    // Paths the archive must hold, "/"-separated, relative to where it
    // unpacks. A path may also be held as a folder (a link to a folder is
    // carried as the folder's content in Windows archives).
    std::vector<PathString> files;
};

// Empty when the archive passes, else one sentence saying why not. An archive
// 7-Zip cannot open fails; one it opens but whose data is packed by a method
// it does not have (it cannot read the content) passes on its header alone.
QString verifyArchive(const ExpectedArchive& expected);

// Why the file does not start with the executable header of target; empty
// when it does (Windows: a PE32+ x86-64 program; Linux: an ELF program).
QString executableHeaderProblem(const PathString& file, ArchiveTarget target);
