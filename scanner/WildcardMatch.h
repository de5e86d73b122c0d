#pragma once
// A file mask ("*.bsp", "progs.dat", "e?m*") matched against file names
// without regard to case. "*" stands for any run of characters (also none),
// "?" for exactly one character; every other character stands for itself.
// As on Windows, a mask ending in ".*" also matches a name without any "."
// ("*.*" matches every name, "readme.*" matches "readme").
//
// Names are native strings. A name made only of ASCII characters is matched
// byte by byte; any other name is decoded first, so "é" and "É" match too.

#include "platform/NativePath.h"

#include <QString>
#include <string>
#include <string_view>

class WildcardMatch {
public:
    explicit WildcardMatch(const QString& mask);

    bool matches(std::basic_string_view<PathChar> name) const;

private:
    template <class Name> bool matchesFolded(const Name& name) const;

    std::u32string mask_; // case-folded code points
    bool dotStarTail_ = false;
};
