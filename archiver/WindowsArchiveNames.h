#pragma once
// Which names an NSIS archive can carry to Windows, shared by the job (which
// refuses an item before staging it, and tells a dry run the same) and the
// stand-in archiver (which refuses it again before makensis runs), so the
// two never disagree. Qt-free for the stand-in.

#include "platform/UpperCase.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace windowsnames {

enum class Problem {
    None,
    NotUtf8,
    ControlCharacter,
    ForbiddenCharacter, // one of < > : " \ | ? *
    EndsInDotOrSpace,   // Windows drops the last dot or space
    ReservedDevice,     // CON, PRN, AUX, NUL, COM1-9, LPT1-9, with any extension
};

struct NameCheck {
    Problem problem = Problem::None;
    char character = 0; // for ForbiddenCharacter
    std::string device; // for ReservedDevice, in capitals
};

inline bool isValidUtf8(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        if (c >= 0xC2 && c <= 0xDF)
            extra = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3;
        else if (c >= 0x80)
            return false; // a stray continuation byte, an overlong lead or beyond Unicode
        if (i + extra >= s.size() + (extra == 0 ? 1 : 0))
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

// Whether one file or folder name (no "/") can be carried.
inline NameCheck checkName(const std::string& name)
{
    if (!isValidUtf8(name))
        return {Problem::NotUtf8, 0, {}};
    for (const unsigned char c : name) {
        if (c < 0x20)
            return {Problem::ControlCharacter, 0, {}};
        if (std::string("<>:\"\\|?*").find(char(c)) != std::string::npos)
            return {Problem::ForbiddenCharacter, char(c), {}};
    }
    if (!name.empty() && (name.back() == '.' || name.back() == ' '))
        return {Problem::EndsInDotOrSpace, 0, {}};
    std::string stem = name.substr(0, name.find('.'));
    std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    static const std::set<std::string> reserved
        = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
           "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    if (reserved.count(stem))
        return {Problem::ReservedDevice, 0, stem};
    return {};
}

// How Windows tells names apart: one letter's upper and lower case are the
// same name, in any script, not only in ASCII. Only for valid UTF-8.
inline std::u32string caseFolded(const std::string& utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i++]);
        const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 0; k < extra && i < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i++]) & 0x3F);
        out += upperCase(cp);
    }
    return out;
}

} // namespace windowsnames
