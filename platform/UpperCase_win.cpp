#include "platform/UpperCase.h"

#include <windows.h>

char32_t upperCase(char32_t c)
{
    // wchar_t holds UTF-16 here: a character beyond it is a surrogate pair,
    // which LCMapStringEx maps as one.
    wchar_t in[2];
    int length = 1;
    if (c >= 0x10000 && c <= 0x10FFFF) {
        in[0] = wchar_t(0xD800 + ((c - 0x10000) >> 10));
        in[1] = wchar_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        length = 2;
    } else {
        in[0] = wchar_t(c);
    }
    wchar_t out[4];
    const int n = ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, in, length, out, 4, nullptr, nullptr, 0);
    if (n == 1)
        return char32_t(out[0]);
    if (n == 2 && out[0] >= 0xD800 && out[0] < 0xDC00)
        return 0x10000 + ((char32_t(out[0]) - 0xD800) << 10) + (char32_t(out[1]) - 0xDC00);
    return c;
}
