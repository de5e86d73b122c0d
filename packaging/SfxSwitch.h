#pragma once

#include "packaging/ArchiveFormat.h"

// The archiver's self-extracting switch for target, in RAR's "-sfx<module>"
// form: a bare "-sfx" makes a Linux archive, as a RAR for Linux does; the
// stand-in's "windows.sfx" module makes a 64-bit Windows program.
// Empty for a target no archiver makes.
inline PathString sfxSwitch(ArchiveTarget target)
{
    const PathChar* word = archiveFormat(target).sfxSwitch;
    return word ? PathString(word) : PathString();
}
