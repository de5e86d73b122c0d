#include "platform/UpperCase.h"

#include <cctype>
#include <cwctype>
#include <locale.h>

char32_t upperCase(char32_t c)
{
    // The process's own locale may be "C": C.UTF-8 knows every script.
    static const locale_t unicode = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    if (unicode)
        return char32_t(::towupper_l(wint_t(c), unicode));
    return c < 0x80 ? char32_t(std::toupper(int(c))) : c;
}
