#pragma once
// Paths the tests write the POSIX way ("/q/ctf/progs.dat", names in UTF-8),
// as this system spells them: on Windows on drive C with "\"
// ("C:\q\ctf\progs.dat"), so one table of cases serves both systems.

#include "platform/NativeBytes.h"
#include "platform/NativePath.h"

#include <QString>
#include <string>
#include <string_view>

inline PathString nativePath(std::string_view posix)
{
    std::string text(posix);
    if (kPathSeparator != PathChar('/')) {
        for (char& c : text)
            if (c == '/')
                c = char(kPathSeparator);
        if (!text.empty() && text[0] == char(kPathSeparator))
            text.insert(0, "C:");
    }
    return fromNativeBytes(text);
}

// The same path as the user sees it.
inline QString displayPath(std::string_view posix) { return toDisplay(nativePath(posix)); }

// Whether names may hold what Windows forbids in them (":", "\", control
// characters) and bytes that are not UTF-8: only where "/" alone separates.
// There, too, folders hold named pipes and anyone may make links.
inline constexpr bool kNamesTakeAnyByte = kPathSeparator == PathChar('/');
